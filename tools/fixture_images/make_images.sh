#!/usr/bin/env bash
# Regenerates the finder's test pictures with ImageMagick (and cjxl from
# libjxl-tools for the JPEG XL one). The lettering is DejaVu Sans, found
# through fontconfig, and for the hard readings faces of the font corpus
# (scripts/test-fonts installs it); see LICENSE.
set -euo pipefail
cd "$(dirname "$0")/../../testdata/images"
font=$(fc-match -f '%{file}' 'DejaVu Sans')
corpus=${GLIFORA_FONT_CORPUS:-${XDG_CACHE_HOME:-$HOME/.cache}/glifora/font-corpus}/google
label() { convert -background "$1" -fill "$2" -font "$font" -pointsize "$3" label:"$4" \
  -bordercolor "$1" -border "$5" "${@:6}"; }

# A clean line, the same on a dark ground and leaning by 8 degrees.
label white black 48 'Hamburgefonts' 30 -strip satir.png
label '#1c2436' '#f2e6c8' 48 'Hamburgefonts' 30 -strip satir-koyu.png
label white black 48 'Hamburgefonts' 30 -background white -rotate -8 -strip satir-egik.png
# Lettering so heavy that its counters close (strokes grown by a disc of 7).
label white black 64 'İNDİRİM' 40 -morphology Erode Disk:7 -strip kalin.png
# Hard readings, in 8 colours: a web page's heading in heavy letters or
# script on a coloured ground above a line of small print; heavy letters
# set tight; very large thin, heavy and script letters.
page() {
  convert -size 720x300 xc:'#fdf1e4' -font "$1" -fill '#e8734f' -pointsize "$2" -annotate +60+130 "$3" \
    -font "$font" -fill '#6b5e55' -pointsize 16 -annotate +60+190 \
    'Sevdiklerinizle paylaşın, hediye kartları ve süslemeler' -colors 8 -strip "$4"
}
large() {
  convert -font "$1" -background white -fill '#202020' -pointsize "$2" label:"$3" -bordercolor white \
    -border 60 -colors 8 -depth 8 -strip "$4"
}
page "$corpus/blinker/Blinker_800ExtraBold.ttf" 64 'Doğum günü' sayfa-baslik.png
page "$corpus/meow-script/MeowScript_400Regular.ttf" 72 'Hamburgefonts' sayfa-el-yazisi.png
convert -font "$corpus/blinker/Blinker_800ExtraBold.ttf" -background '#fdf1e4' -fill '#e8734f' \
  -pointsize 56 label:'Doğum günü' -bordercolor '#fdf1e4' -border 28 -colors 8 -depth 8 -strip kalin-sik.png
large "$corpus/raleway/Raleway_100Thin.ttf" 260 'SALE' buyuk-ince.png
large "$corpus/anton/Anton_400Regular.ttf" 260 'İNDİRİM' buyuk-kalin.png
large "$corpus/meow-script/MeowScript_400Regular.ttf" 160 'Kalem ve defter' buyuk-el-yazisi.png
# Cut tight: the ink touches the picture's edges.
label white black 64 'Defter' 0 -trim +repage -strip sikisik.png
label white black 20 'Glifora' 0 -trim +repage -strip sikisik-kucuk.png
label '#1c2436' '#f2e6c8' 32 'Hamburgefonts' 0 -trim +repage -depth 8 -strip sikisik-koyu.png
label white black 30 'W' 0 -trim +repage -strip sikisik-harf.png
# Seen at an angle: the right end 30 % lower than the left (a keystone).
label white black 56 'KALEM DEFTER' 30 -virtual-pixel white -distort Perspective \
  '0,0 0,0  %[fx:w-1],0 %[fx:w-1],%[fx:h*0.15]  0,%[fx:h-1] 0,%[fx:h-1]  %[fx:w-1],%[fx:h-1] %[fx:w-1],%[fx:h*0.85]' \
  -strip satir-acili.png
# Lettering 8 pixels high (x-height about 4) in a wide picture, slightly
# blurred, at JPEG quality 60.
convert -size 1400x100 xc:white -font "$font" -pointsize 8 -fill black -annotate +40+50 'Hamburgefonts kalem' \
  -blur 0x0.5 -quality 60 -strip kucuk-bulanik.jpg
# A photo of little contrast: the line shrunk to an x-height of 8 pixels and
# back, blurred, under light falling off to half, on a grainy ground, noisy,
# at JPEG quality 35.
label '#a8a0b8' '#4a4458' 56 'Hamburgefonts' 28 -resize 30% -resize 333% -blur 0x0.8 \
  \( +clone -sparse-color Barycentric '0,0 gray(100%) %[fx:w-1],%[fx:h-1] gray(50%)' \) -compose Multiply -composite \
  \( +clone -fill white -colorize 100 -seed 1 -attenuate 3 +noise Multiplicative -blur 0x3 \) -compose Multiply -composite \
  -seed 1 -attenuate 0.5 +noise Gaussian -quality 35 -strip golgeli.jpg
# Two lines of different size: the taller one is the query.
convert -size 700x220 xc:white -font "$font" -fill black -pointsize 24 -annotate +30+50 'small print above' \
  -pointsize 56 -annotate +30+150 'Kalem Defter' -strip iki-satir.png

# One small picture in every format; a 120 × 40 black bar on white at (20, 10).
convert -size 160x60 xc:white -fill black -draw 'rectangle 20,10 139,49' -strip kutu.png
for ext in jpg webp gif tif bmp jp2 heic avif; do convert kutu.png -strip "kutu.$ext"; done
cjxl -q 100 kutu.png kutu.jxl >/dev/null 2>&1
# The same JPEG marked as turned: upright it is 60 × 160.
# (an EXIF segment with orientation 6 put right after the start marker)
/usr/bin/python3 - <<'PY'
import struct
tiff = b'MM\0\x2a' + struct.pack('>I', 8) + struct.pack('>H', 1) + \
    struct.pack('>HHIHH', 0x0112, 3, 1, 6, 0) + struct.pack('>I', 0)
app1 = b'Exif\0\0' + tiff
data = open('kutu.jpg', 'rb').read()
open('kutu-dondurulmus.jpg', 'wb').write(
    data[:2] + b'\xff\xe1' + struct.pack('>H', len(app1) + 2) + app1 + data[2:])
PY
# White lettering on a see-through ground.
convert -background none -fill white -font "$font" -pointsize 40 label:'Saydam' -bordercolor none \
  -border 20 saydam.png
# Broken and empty ones.
head -c 300 satir.png > kesik.png
printf 'not a picture at all\n' > degil.png
convert -size 1x1 xc:white -strip tek-piksel.png
convert -size 400x120 gradient:'#f0f0f0-#d0d0d0' -strip yazisiz.png
# Wider than the finder's 4,096-pixel limit by a factor of 1.25: a black bar
# over (1000, 16) to (4119, 47) on white.
convert -size 5120x64 xc:white -fill black -draw 'rectangle 1000,16 4119,47' -strip genis.png

# A font without a glyph for the space: the fixture font tam.ttf with the
# space left out of its character map.
/usr/bin/python3 - <<'PY'
from fontTools.ttLib import TTFont
font = TTFont('../fonts/tam.ttf')
for table in font['cmap'].tables:
    table.cmap.pop(32, None)
font.save('bosluksuz.ttf')
PY
