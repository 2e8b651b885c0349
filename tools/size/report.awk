# Reads a GNU ld map of a stub linked without LTO and prints how many bytes of
# code, constants, initialised data, start-up data (constants given back to
# DOS before the first child) and zeroed data each folder puts into the
# program. Sections the linker dropped (listed before the memory map) are not
# counted.
function hex(s,    i, v) {
  s = tolower(substr(s, 3)); v = 0
  for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
  return v
}
function add(name, size, file,    kind, group) {
  if (name ~ /^\.startup_data/) kind = "startup"
  else if (name ~ /^\.(text|startup)/) kind = "code"
  else if (name ~ /^\.rodata/) kind = "const"
  else if (name ~ /^\.data/) kind = "data"
  else if (name ~ /^\.bss/) kind = "bss"
  else return
  size = hex(size)
  if (size == 0) return
  group = file
  sub(/^.*\/size\//, "", group)
  if (group ~ /^platform\//) sub(/\/[^\/]*$/, "", group)
  else sub(/\/.*$/, "", group)
  bytes[group, kind] += size
  groups[group] = 1
}
/^Linker script and memory map/ { in_map = 1; next }
!in_map { next }
/^ \.[A-Za-z_]/ {
  if (NF >= 4) add($1, $3, $4)
  else if (NF == 1) pending = $1
  next
}
pending != "" && NF == 3 && $1 ~ /^0x/ { add(pending, $2, $3); pending = ""; next }
{ pending = "" }
END {
  printf "%-17s %7s %7s %7s %8s %7s %8s\n", "folder", "code", "const", "data", "start-up", "bss", "in file"
  n = 0
  for (g in groups) list[++n] = g
  for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (list[j] < list[i]) { t = list[i]; list[i] = list[j]; list[j] = t }
  for (i = 1; i <= n; i++) {
    g = list[i]
    c = bytes[g, "code"]; r = bytes[g, "const"]; d = bytes[g, "data"]; b = bytes[g, "bss"]
    u = bytes[g, "startup"]
    printf "%-17s %7d %7d %7d %8d %7d %8d\n", g, c, r, d, u, b, c + r + d + u
    tc += c; tr += r; td += d; tu += u; tb += b
  }
  printf "%-17s %7d %7d %7d %8d %7d %8d\n", "total", tc, tr, td, tu, tb, tc + tr + td + tu
}
