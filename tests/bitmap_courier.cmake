# Makes a font configuration that offers one face only, "Courier" as a bitmap font of 10×20
# pixels that does not grow with the size asked for, as on a machine with nothing but X's own
# bitmap fonts: FONT_DIR/courier-10x20.bdf and FONT_DIR/fonts.conf.
function(write_bitmap_courier font_dir)
    file(MAKE_DIRECTORY ${font_dir})
    set(bdf ${font_dir}/courier-10x20.bdf)
    file(WRITE ${bdf} "STARTFONT 2.1
FONT -test-Courier-Medium-R-Normal--20-200-75-75-C-100-ISO10646-1
SIZE 20 75 75
FONTBOUNDINGBOX 10 20 0 -4
STARTPROPERTIES 5
FAMILY_NAME \"Courier\"
WEIGHT_NAME \"Medium\"
SPACING \"C\"
FONT_ASCENT 16
FONT_DESCENT 4
ENDPROPERTIES
CHARS 95
")
    # Every printable ASCII character is a box.
    set(rows "0000\n7F80\n")
    foreach(row RANGE 12)
        string(APPEND rows "4080\n")
    endforeach()
    string(APPEND rows "7F80\n0000\n0000\n0000\n0000\n0000\n")
    foreach(code RANGE 32 126)
        file(APPEND ${bdf} "STARTCHAR c${code}\nENCODING ${code}\nSWIDTH 500 0\nDWIDTH 10 0\n"
            "BBX 10 20 0 -4\nBITMAP\n${rows}ENDCHAR\n")
    endforeach()
    file(APPEND ${bdf} "ENDFONT\n")
    file(WRITE ${font_dir}/fonts.conf "<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<fontconfig>
  <dir>${font_dir}</dir>
  <cachedir>${font_dir}/cache</cachedir>
</fontconfig>
")
endfunction()
