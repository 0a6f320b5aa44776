#!/usr/bin/perl
# Stores a clip as a quiz executable does: the two halves of every byte exchanged.
#   perl store_clip.pl clip.wav stored.img
use strict;
use warnings;
local $/;
open my $in, '<:raw', $ARGV[0] or die "$ARGV[0]: $!";
my $bytes = <$in>;
$bytes = '' unless defined $bytes;
$bytes =~ s/(.)/chr(((ord($1) & 15) << 4) | (ord($1) >> 4))/gse;
open my $out, '>:raw', $ARGV[1] or die "$ARGV[1]: $!";
print $out $bytes;
close $out or die "$ARGV[1]: $!";
