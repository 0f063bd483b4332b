# SPDX-License-Identifier: GPL-2.0-or-later
# The satellite list that kepsrv sends, printed from three-line element sets: a row of tally,
# catalog number, epoch and name per satellite, in parts closed once the counted size reaches
# `limit` (72 for a part's head, the name's length plus 11 for a row), CR LF line ends.
#
#   awk -v header='SP N0CALL < N0BBS' -v callsign=N0BBS -v limit=4567 -f list.awk tle.txt
#
# The epoch's two-digit year is its real year, as the server dates the list: 57 to 99 in the
# 1900s, 00 to 56 in the 2000s.
BEGIN {
  split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", monthName, " ")
  split("31 28 31 30 31 30 31 31 30 31 30 31", monthDays, " ")
  alpha5 = "ABCDEFGHJKLMNPQRSTUVWXYZ"
}

{ sub(/\r$/, "") }
FNR % 3 == 1 { name = $0; next }
FNR % 3 == 2 { line1 = $0; next }
{ listRow(name, line1) }
END { if (partOpen) trailer() }

function partHead() {
  printf "%s\r\n%s BBS Satellite List: Part %d\r\n\r\n", header, callsign, ++part
  printf "Tally: Catalog Date        Time      Name\r\n"
  printf "~~~~~: ~~~~~~~ ~~~~~~~~~~~ ~~~~~~~~~ ~~~~\r\n"
  counted = 72
  partOpen = 1
}

function trailer() {
  printf "\r\nBest wishes from the KEPSRV server at %s\r\n/EX\r\n#\r\n", callsign
  partOpen = 0
}

# Columns 3-7 of line 1; 100000 and above in the Alpha-5 form, a letter for the first two digits.
function catalogNumber(line,    text, letter) {
  text = substr(line, 3, 5)
  letter = index(alpha5, substr(text, 1, 1))
  if (letter > 0) return (letter + 9) * 10000 + substr(text, 2)
  return text + 0
}

# Columns 19-32 of line 1, YYDDD.DDDDDDDD, as 'DD Mon YYYY HH:MM:SSz'.
function epochText(line,    epoch, year, day, seconds, month, length_) {
  epoch = substr(line, 19, 14)
  year = 1900 + substr(epoch, 1, 2)
  if (year < 1957) year += 100
  day = substr(epoch, 3) + 0
  seconds = int((day - int(day)) * 86400 + 0.5)
  day = int(day)
  for (month = 1; month < 12; month++) {
    length_ = monthDays[month]
    if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) length_++
    if (day <= length_) break
    day -= length_
  }
  return sprintf("%02d %s %04d %02d:%02d:%02dz", day, monthName[month], year,
                 int(seconds / 3600), int(seconds / 60) % 60, seconds % 60)
}

function listRow(satellite, line) {
  if (!partOpen) partHead()
  printf "%5d: %7d %s %s\r\n", ++tally, catalogNumber(line), epochText(line), satellite
  counted += length(satellite) + 11
  if (counted >= limit) trailer()
}
