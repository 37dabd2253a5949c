# The conversion as a user would write it in awk: numbers split on blanks, commas, tabs,
# apostrophes and double quotes, three decimals, CR LF line ends.
#   awk -f peer.awk [-v three_d=1] [-v block=NAME] input > output
BEGIN {
  FS = "[ ,\t\"']+"
  if (block == "") printf "PLINE\r\n"
}
{
  gsub(/\r/, "")
  sub(/^[ ,\t"']+/, "")
  if ($0 == "") next
  if (three_d) point = sprintf("%.3f,%.3f,%.3f", $1, $2, $3)
  else point = sprintf("%.3f,%.3f", $1, $2)
  if (block == "") printf "%s\r\n", point
  else printf "INSERT\r\n%s\r\n%s\r\n1\r\n1\r\n0\r\n", block, point
}
END {
  if (block == "") printf "\r\n"
}
