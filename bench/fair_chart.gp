# Benchmarks: the walk's time over the fair limit (the fastest fair
# reference loop of the same run) per shape, one bar per operator family,
# from the table bench/run.sh extracts out of the CSV. Call with
#   gnuplot -e "datafile='fair.dat'; outfile='fair.png'; machine='...'" fair_chart.gp
# Columns of datafile: shape plus_RR times_RR rdivide_CC gt_RR eq_CC.
set terminal pngcairo size 1100,480 font "Sans,11"
set output outfile
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set boxwidth 0.9
set yrange [0:*]
set grid ytics
set ylabel "walk / fair limit (1 = as fast as the best loop for the shape)"
set key below horizontal
set title sprintf("kelo walk over the fair limit, warm output (%s)", machine)
plot datafile using 2:xtic(1) title "plus, real" lc rgb "#7b3294", \
     '' using 3 title "times, real" lc rgb "#c2a5cf", \
     '' using 4 title "rdivide, complex" lc rgb "#1b9e77", \
     '' using 5 title "gt, real" lc rgb "#e6ab02", \
     '' using 6 title "eq, complex" lc rgb "#6baed6", \
     1 with lines lc rgb "#444444" dt 2 notitle
