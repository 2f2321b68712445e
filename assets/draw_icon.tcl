# Draws the window icon, assets/tolvi.png: a clock face in lime with yellow hands on black.
# Run it with a display: xvfb-run wish assets/draw_icon.tcl
package require Tk

set size 256
set centre [expr {$size / 2.0}]

# How much of the pixel at (x, y) lies within `width` of the segment (ax, ay)-(bx, by).
proc segment_cover {x y ax ay bx by width} {
    set dx [expr {$bx - $ax}]
    set dy [expr {$by - $ay}]
    set t [expr {(($x - $ax) * $dx + ($y - $ay) * $dy) / ($dx * $dx + $dy * $dy)}]
    set t [expr {max(0.0, min(1.0, $t))}]
    set d [expr {hypot($x - $ax - $t * $dx, $y - $ay - $t * $dy)}]
    return [expr {max(0.0, min(1.0, $width / 2.0 - $d + 0.5))}]
}

# Segments in lime (ring ticks) and yellow (hands), each {ax ay bx by width}.
set lime_segments {}
for {set hour 0} {$hour < 12} {incr hour} {
    set angle [expr {$hour * acos(-1) / 6}]
    set inner [expr {$hour % 3 == 0 ? 78.0 : 88.0}]
    lappend lime_segments [list \
        [expr {$centre + $inner * sin($angle)}] [expr {$centre - $inner * cos($angle)}] \
        [expr {$centre + 100.0 * sin($angle)}] [expr {$centre - 100.0 * cos($angle)}] \
        [expr {$hour % 3 == 0 ? 12.0 : 7.0}]]
}
set yellow_segments [list \
    [list $centre $centre [expr {$centre - 44}] [expr {$centre - 26}] 16.0] \
    [list $centre $centre [expr {$centre + 40}] [expr {$centre - 64}] 10.0]]

set icon [image create photo -width $size -height $size]
for {set row 0} {$row < $size} {incr row} {
    set line {}
    for {set column 0} {$column < $size} {incr column} {
        set x [expr {$column + 0.5}]
        set y [expr {$row + 0.5}]
        set r [expr {hypot($x - $centre, $y - $centre)}]
        # The ring, 8 pixels wide at radius 112.
        set lime [expr {max(0.0, min(1.0, 4.5 - abs($r - 112.0)))}]
        foreach s $lime_segments {
            set lime [expr {max($lime, [segment_cover $x $y {*}$s])}]
        }
        set yellow 0.0
        foreach s $yellow_segments {
            set yellow [expr {max($yellow, [segment_cover $x $y {*}$s])}]
        }
        set yellow [expr {max($yellow, max(0.0, min(1.0, 11.5 - $r)))}]
        # Yellow lies on top of lime, both on black.
        set red [expr {round(255 * $yellow)}]
        set green [expr {round(255 * ($yellow + (1 - $yellow) * $lime))}]
        lappend line [format "#%02x%02x%02x" $red $green 0]
    }
    $icon put [list $line] -to 0 $row
}
$icon write [file join [file dirname [info script]] tolvi.png] -format png
exit
