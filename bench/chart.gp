# Benchmarks: ns per element of C per shape for plus (real operands), from
# the table bench/run.sh extracts out of the CSV. Call with
#   gnuplot -e "datafile='plus.dat'; outfile='chart.png'; machine='...'" chart.gp
# Columns of datafile: shape walk octave_warm naive fill_warm call
# octave_fresh fill_fresh.
set terminal pngcairo size 1400,560 font "Sans,11"
set output outfile
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set boxwidth 0.9
set logscale y
set grid ytics
set ylabel "ns per element of C (log scale)"
set key below horizontal
set multiplot layout 1,2 title sprintf("kelo\\_plus, real operands: ns per element (%s)", machine)
set title "Warm output: the computation alone"
plot datafile using 2:xtic(1) title "kelo walk" lc rgb "#7b3294", \
     '' using 3 title "GNU Octave" lc rgb "#1b9e77", \
     '' using 4 title "naive index loop" lc rgb "#6baed6", \
     '' using 5 title "fill limit" lc rgb "#e6ab02"
set title "Fresh output: whole calls"
plot datafile using 6:xtic(1) title "kelo call" lc rgb "#7b3294", \
     '' using 7 title "GNU Octave" lc rgb "#1b9e77", \
     '' using 8 title "fill limit (host floor)" lc rgb "#e6ab02"
unset multiplot
