#!/bin/sh
# Makes the pictures (JPEG, GIF, BMP and PNG) and clips of the demo quizzes (quizzes/images,
# quizzes/deux-reponses, quizzes/son, quizzes/video). The results are committed, so building a quiz needs none of
# these tools; run this only to remake them.
#   needs: imagemagick (convert), espeak-ng (French voice), sox, lame, ffmpeg
#   scripts/make-demo-media.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
for tool in convert espeak-ng sox lame ffmpeg; do
    command -v "$tool" >/dev/null || { echo "make-demo-media: $tool is missing" >&2; exit 1; }
done

# --- Picture quiz: flags (first picture) and the flag with its name (second).
images=$root/quizzes/images
W=150 H=100
# vertical NAME FORMAT LEFT MIDDLE RIGHT: three vertical bands
vertical() {
    convert -size ${W}x${H} xc:"$3" -fill "$4" -draw "rectangle 50,0 99,99" \
        -fill "$5" -draw "rectangle 100,0 149,99" $6 "$images/$1.$2"
}
# horizontal NAME FORMAT TOP MIDDLE BOTTOM: three horizontal bands
horizontal() {
    convert -size ${W}x${H} xc:"$3" -fill "$4" -draw "rectangle 0,33 149,66" \
        -fill "$5" -draw "rectangle 0,67 149,99" $6 "$images/$1.$2"
}
# Options that keep each format small and readable by every decoder.
jpeg="-quality 80 -interlace none -sampling-factor 2x2"
gif="-colors 16"
bmp="-type palette -compress none"

vertical    drapeau-1 jpg '#0055A4' white   '#EF4135' "$jpeg"   # France
vertical    drapeau-2 gif '#009246' white   '#CE2B37' "$gif"    # Italie
vertical    drapeau-3 bmp black     '#FDDA24' '#EF3340' "$bmp"  # Belgique
horizontal  drapeau-4 bmp black     '#DD0000' '#FFCE00' "$bmp"  # Allemagne
convert -size ${W}x${H} xc:white -fill '#BC002D' -draw "circle 75,50 75,20" "$images/drapeau-5.png"  # Japon
vertical    drapeau-6 png '#169B62' white   '#FF883E' ""        # Irlande
horizontal  drapeau-7 bmp '#AE1C28' white   '#21468B' "$bmp"    # Pays-Bas
horizontal  drapeau-8 jpg '#C8102E' white   '#C8102E' "$jpeg"   # Autriche
convert -size ${W}x${H} xc:'#006AA7' -fill '#FECC02' -draw "rectangle 45,0 64,99" \
    -draw "rectangle 0,40 149,59" "$images/drapeau-9.png"  # Suède

# named FLAG NAME RESULT: the flag with the country's name under it.
named() {
    ext=${3##*.}
    case $ext in jpg) opts=$jpeg ;; gif) opts=$gif ;; bmp) opts=$bmp ;; *) opts="" ;; esac
    convert "$1" -background white -gravity south -splice 0x26 -font "$font" -pointsize 16 \
        -fill black -annotate +0+4 "$2" $opts "$3"
}
# The second picture: the flag with its name.
n=1
for name in FRANCE ITALIE BELGIQUE ALLEMAGNE JAPON IRLANDE PAYS-BAS AUTRICHE SUÈDE; do
    first=$(ls "$images"/drapeau-$n.* | head -n 1)
    named "$first" "$name" "$images/nom-${n}.${first##*.}"
    n=$((n + 1))
done

# --- Two-answer quiz: the named flags of quizzes/images, and Malta's own
# (white and red halves, the George Cross drawn simply in the white one).
deux=$root/quizzes/deux-reponses
convert -size ${W}x${H} xc:white -fill '#CF142B' -draw "rectangle 75,0 149,99" \
    -draw "rectangle 21,8 29,34" -draw "rectangle 12,17 38,25" \
    -fill '#A0A0A0' -draw "rectangle 22,9 28,33" -draw "rectangle 13,18 37,24" \
    "$deux/drapeau-malte.png"
named "$deux/drapeau-malte.png" MALTE "$deux/malte.gif"
rm -f "$deux/drapeau-malte.png"

# The PNG pictures, read by the player's own PNG reader, one of each kind it
# meets most: palette (Japon), Adam7-interlaced RGB (Irlande), RGBA (Suède).
for n in 5 6 9; do
    for f in "$images/drapeau-$n.png" "$images/nom-$n.png"; do
        case $n in
            5) convert "$f" -type Palette "PNG8:$f" ;;
            6) convert "$f" -type TrueColor -interlace PNG "PNG24:$f" ;;
            9) convert "$f" -type TrueColorAlpha "PNG32:$f" ;;
        esac
    done
done

# Classic BITMAPINFOHEADER bitmaps, which every Windows decoder reads.
for f in "$images"/*.bmp; do convert "$f" -type palette -compress none "BMP3:$f"; done

# --- Sound quiz: questions read by espeak-ng's French voice.
son=$root/quizzes/son
# 16-bit samples: Wine's media player finishes 8-bit WAV clips at once,
# without playing them.
speak() {  # speak FILE.wav TEXT: 8 kHz, 16-bit mono WAV
    espeak-ng -v fr -s 150 -w "$son/tmp.wav" "$2"
    sox "$son/tmp.wav" -r 8000 -b 16 -c 1 "$son/$1"
    rm -f "$son/tmp.wav"
}
speak_mp3() {  # speak_mp3 FILE.mp3 TEXT: 16 kbit/s mono MP3
    espeak-ng -v fr -s 150 -w "$son/tmp.wav" "$2"
    sox "$son/tmp.wav" -r 16000 -c 1 "$son/tmp16.wav"
    lame --quiet -b 16 -m m "$son/tmp16.wav" "$son/$1"
    rm -f "$son/tmp.wav" "$son/tmp16.wav"
}
speak     question-1.wav "Quelle est la capitale de l'Espagne ?"
speak_mp3 question-2.mp3 "Quel est le plus grand océan du monde ?"
speak     question-3.wav "Quel peintre a peint les Nymphéas ?"
speak_mp3 question-4.mp3 "Quel est l'animal terrestre le plus rapide ?"

# --- Video quiz: ffmpeg's test sources as small MJPEG AVI clips, each with a
# silent sound track (8 kHz, 16-bit mono): Wine's media player refuses to
# play a clip that has no sound at all.
video=$root/quizzes/video
clip() {  # clip FILE.avi LAVFI-SOURCE
    ffmpeg -loglevel error -y -f lavfi -i "$2" -f lavfi -i anullsrc=r=8000:cl=mono -t 2 -r 8 -s 128x96 \
        -c:v mjpeg -q:v "${quality:-12}" -pix_fmt yuvj420p -c:a pcm_s16le -shortest "$video/$1"
}
clip video-1.avi "color=c=red:size=128x96:rate=8"
clip video-2.avi "mandelbrot=size=128x96:rate=8"
quality=20 clip video-3.avi "life=size=128x96:rate=8:mold=10:ratio=0.3:death_color=#202020:life_color=#FFFF00"
clip video-4.avi "color=c=green:size=128x96:rate=8"

du -ch "$images"/*.* "$son"/*.wav "$son"/*.mp3 "$video"/*.avi | tail -n 1
