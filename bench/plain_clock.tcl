# The clock done the plain way, as a baseline for the figures of the README: every second, a
# trial font made and deleted for every size from 24 up until the line does not fit, a
# measuring font, every item's text, font and place set anew, and the next refresh 1000 ms
# after the drawing. The same window, selection screen and face as the program's.
#
#   wish8.6 bench/plain_clock.tcl
wm title . {Taktische Zeit by https://taktische-zeit.example.org}
set scale [expr {max(1, [tk scaling])}]
wm geometry . [expr {round(600 * $scale)}]x[expr {round(200 * $scale)}]+100+100
. configure -background black
canvas .canvas -background black -highlightthickness 0
pack .canvas -expand 1 -fill both
label .selection_label -text "Welche Zeitzone möchten Sie wählen:\n" -foreground white \
    -background black -font {Helvetica 14} -justify center
place .selection_label -relx 0.5 -rely 0.3 -anchor center
frame .button_frame -background black
place .button_frame -relx 0.5 -rely 0.7 -anchor center
foreach {letter caption} {A "A = Winterzeit  ( UTC +1h )" B "B = Sommerzeit  ( UTC +2h )"
        Z "Z = UTC "} {
    button .button_frame.zone_$letter -text $caption -command [list set_zone $letter] \
        -width 18 -height 2 -font {Helvetica 12}
    pack .button_frame.zone_$letter -pady 2
}
label .version_label -text "Vers. 1.0" -foreground white -background black -font {Helvetica 8}
place .version_label -relx 0.98 -rely 0.02 -anchor ne
bind . <Configure> {on_resize %w %h}

set zone Z
set offset 0
set allow_resize 0
set last_size {}
set items {}

proc set_zone {letter} {
    global zone offset allow_resize
    set zone $letter
    set offset [dict get {A 3600 B 7200} $letter]
    place forget .selection_label
    place forget .button_frame
    set allow_resize 1
    update_time
}

proc update_time {} {
    global zone offset items
    set now [expr {[clock seconds] + $offset}]
    set pieces [list \
        [clock format $now -format %d -gmt 1] lime \
        [clock format $now -format %H%M -gmt 1] yellow \
        [string tolower [clock format $now -format %b -gmt 1]] lime \
        $zone yellow \
        [clock format $now -format %y -gmt 1] lime]
    set line ""
    foreach {text colour} $pieces { append line $text }
    set w [winfo width .canvas]
    set h [winfo height .canvas]
    set size 24
    set last_ok 24
    while 1 {
        set trial [font create -family Courier -size $size]
        set fits [expr {[font measure $trial $line] <= $w
            && [font metrics $trial -linespace] <= $h}]
        font delete $trial
        if {!$fits} break
        set last_ok $size
        incr size
    }
    set measure [font create -family Courier -size $last_ok]
    set x [expr {($w - [font measure $measure $line]) / 2}]
    set y [expr {$h / 2}]
    set ids {}
    set i 0
    foreach {text colour} $pieces {
        if {[llength $items] == 0} {
            lappend ids [.canvas create text $x $y -text $text -font [list Courier $last_ok] \
                -fill $colour -anchor w]
        } else {
            set id [lindex $items $i]
            .canvas itemconfigure $id -text $text -font [list Courier $last_ok]
            .canvas coords $id $x $y
            lappend ids $id
        }
        incr x [font measure $measure $text]
        incr i
    }
    font delete $measure
    set items $ids
    # One refresh pending at the most, also after a resize.
    after cancel update_time
    after 1000 update_time
}

proc on_resize {width height} {
    global allow_resize last_size
    if {!$allow_resize || [list $width $height] eq $last_size} return
    set last_size [list $width $height]
    update_time
}
