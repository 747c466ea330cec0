#!/usr/bin/env bash
# Writes the worst-case inputs just under 1 MB that every fuzz target must get
# through within a second: the largest grids, the most atoms, the longest lines.
# Usage: make_large_inputs.sh DIR   (makes DIR/<target>/<name>)
set -euo pipefail
out=$1

mk() { mkdir -p "$out/$1"; printf '%s/%s/%s' "$out" "$1" "$2"; }

# A FOU header of 38 lines with grid sizes nx ny nz.
fou_header() {
  printf 't\nt\n4\n0\n0\n0\n4\n0\n0\n0\n4\n0\n0\n0\ncell\n4\n4\n4\n90\n90\n90\naxes\n'
  printf '0\n1\n%d\n1\n0\n1\n%d\n1\n0\n1\n%d\n1\nsizes\n%d\n%d\n%d\n' "$1" "$2" "$3" "$1" "$2" "$3"
}

# The full 150 x 150 plane in 20 sections: 450,000 value lines.
{
  fou_header 150 150 20
  awk 'BEGIN { for (k = 0; k < 20; k++) { print "s"; print "z";
               for (n = 0; n < 22500; n++) print (n * 7 + k) % 10 } }'
  printf 'atoms\n0\n'
} >"$(mk fou_reader large_grid.fou)"

# 5000 atoms (the capacity) at one point: every pair lands in one bin of the
# bond search, and none is a bond (closer than any bond length).
{
  fou_header 1 1 1
  printf 's\nz\n1\natoms\n5000\n14\n'
  awk 'BEGIN { for (a = 0; a < 5000; a++) printf "C \n6\n1\nC1\n.5\n.5\n.5\n0\n0\n0\n0\n0\n0\n0\n" }'
} >"$(mk fou_reader atoms_at_one_point.fou)"

# 5000 atoms packed 0.9 apart: every neighbour is a bond, up to the bond capacity.
{
  fou_header 1 1 1
  printf 's\nz\n1\natoms\n5000\n14\n'
  awk 'BEGIN { for (a = 0; a < 5000; a++)
               printf "C \n6\n1\nC\n%.4f\n%.4f\n%.4f\n0\n0\n0\n0\n0\n0\n0\n",
                      (a % 17) * 0.225, (int(a / 17) % 17) * 0.225, int(a / 289) * 0.225 }'
} >"$(mk fou_reader atoms_packed.fou)"

# One atom followed by a near million skipped values per atom.
{
  fou_header 1 1 1
  printf 's\nz\n1\natoms\n1\n999999\nC \n'
  awk 'BEGIN { for (n = 0; n < 480000; n++) print "" }'
} >"$(mk fou_reader many_values_per_atom.fou)"

# A GRD grid of 490,000 values.
{
  printf 'large\n10 10 10 90 90 90\n100 100 49\n'
  awk 'BEGIN { for (n = 0; n < 490000; n++) print n % 10 }'
} >"$(mk grd_reader large_grid.grd)"

# One line of almost 1 MB without a line end, far longer than any number.
line_of() { awk -v n="$1" -v c="$2" 'BEGIN { s = c; while (length(s) < n) s = s s; printf "%s", substr(s, 1, n) }'; }
{ printf 'large\n'; line_of 1040000 '9'; } >"$(mk grd_reader long_cell_line.grd)"
{ fou_header 1 1 1; printf 's\nz\n'; line_of 1040000 '1'; } >"$(mk fou_reader long_value_line.fou)"

# Element tables: half a million blank element lines; one line of 1 MB.
{ printf 'header\n'; awk 'BEGIN { for (n = 0; n < 500000; n++) print "" }'; } \
  >"$(mk element_table blank_lines.txt)"
{ printf 'header\n'; line_of 1040000 ' 1  77'; } >"$(mk element_table long_line.txt)"

# POV-Ray headers: many short lines without a terminator; CR only.
awk 'BEGIN { for (n = 0; n < 200000; n++) printf "//E\r\n" }' >"$(mk pov_header short_lines.def)"
line_of 1040000 $'\r' >"$(mk pov_header carriage_returns.def)"

# Command lines: 60,000 --peak options; 200,000 file names.
awk 'BEGIN { printf "--peaks%cp.dat", 0; for (n = 0; n < 60000; n++) printf "%c--peak%c1,2,3", 0, 0;
             printf "%ca.fou", 0 }' >"$(mk command_line many_peaks)"
awk 'BEGIN { printf "--info"; for (n = 0; n < 200000; n++) printf "%ca", 0 }' \
  >"$(mk command_line many_files)"
