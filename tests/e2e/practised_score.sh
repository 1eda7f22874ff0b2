# Sourced by the end-to-end scripts that practise a score entered from the chart, after
# start_program (tests/e2e/heard_program.sh) has set $window, WIDTH and HEIGHT.
#
# click_cell HOLE ROW: clicks a cell of the chart (row 1 blow, 2 draw); click_quarter: the
# quarter-note button; score: the score's text, through the copy-all button and the X clipboard;
# marks: the practice's marks on the score's first line, left to right ("right", "close" or
# "wrong" for each token marked), read from a screenshot into $work.

# The bottom panel is the last 80 pixels: the grid (2-pixel frame, 29 x 24 cells) at its left,
# the button panel at x = 337 with the quarter-note button at (112, 28) and copy-all at (60, 52).
panel=$((HEIGHT - 80))
click_cell() {
    xdotool mousemove --window "$window" $((2 + $1 * 29 + 14)) $((panel + 2 + $2 * 24 + 12)) click 1
    sleep 0.3
}
click_quarter() {
    xdotool mousemove --window "$window" $((337 + 112 + 11)) $((panel + 28 + 11)) click 1
    sleep 0.3
}
score() {
    xdotool mousemove --window "$window" $((337 + 60 + 24)) $((panel + 52 + 11)) click 1
    sleep 0.5
    xclip -o -selection clipboard | tr -d '\r'
}
marks() {
    import -window "$window" "$work/marks.png"
    convert "$work/marks.png" -crop "${WIDTH}x40+0+20" +repage txt:- | /usr/bin/python3 -c '
import re, sys
# right, close, wrong (practice/marks.cpp)
colours = {(0xb4, 0xe6, 0xb4): "right", (0xff, 0xe0, 0x8c): "close", (0xff, 0xb4, 0xb4): "wrong"}
rows = {}
for line in sys.stdin:
    m = re.match(r"(\d+),(\d+): \((\d+),(\d+),(\d+)", line)
    if m:
        x, y, r, g, b = map(int, m.groups())
        rows.setdefault(y, {})[x] = colours.get((r, g, b))
# The row with the most marked pixels runs above or below the glyphs, through every token.
row = max(rows.values(), key=lambda row: sum(mark is not None for mark in row.values()))
runs, last, gap = [], None, 0
for x in sorted(row):
    mark = row[x]
    if mark is None:
        gap += 1
        continue
    if mark != last or gap > 6:
        runs.append(mark)
    last, gap = mark, 0
print(" ".join(runs))
'
}
