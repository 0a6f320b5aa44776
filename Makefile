# The commands of the README.
.PHONY: play test dist

# Build the player and play the demo text quiz (on a virtual display, with a
# screenshot, when there is no display).
play:
	@scripts/play.sh

# Install what is missing, build everything and run every test.
test:
	@scripts/test.sh

# Make dist/varlo-windows.zip for authors on Windows: varlo.exe, the guide to
# the quiz format and an example quiz.
dist:
	@scripts/dist.sh
