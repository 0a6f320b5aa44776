# The two commands of the README.
.PHONY: play test

# Build the player and play the demo text quiz (on a virtual display, with a
# screenshot, when there is no display).
play:
	@scripts/play.sh

# Install what is missing, build everything and run every test.
test:
	@scripts/test.sh
