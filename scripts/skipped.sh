#!/usr/bin/env bash
# Prints each test that ctest's JUnit reports list as skipped, with the reason it gave:
# GoogleTest's message after "Skipped", or, for an entry skipped by its exit code, the last
# lines it printed.
#   scripts/skipped.sh <flavour>=<junit.xml>...
set -euo pipefail
for report in "$@"; do
    flavour=${report%%=*}
    file=${report#*=}
    [ -f "$file" ] || continue
    awk -v flavour="$flavour" '
        function unescape(s) {
            gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
            gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s)
            return s
        }
        function joined(from, to, list,   s, i) {
            s = ""
            for (i = from; i <= to; i++) if (list[i] != "") s = s (s == "" ? "" : " / ") list[i]
            return s
        }
        function report(   reason) {
            reason = joined(1, given, why)
            if (reason == "") reason = joined(printed > 3 ? printed - 2 : 1, printed, output)
            if (reason == "") reason = "(no reason given)"
            printf "  %s: %s: %s\n", flavour, name, reason
        }
        /<testcase / {
            match($0, /name="[^"]*"/)
            name = unescape(substr($0, RSTART + 6, RLENGTH - 7))
            skipped = 0; inside = 0; within = 0; given = 0; printed = 0
            next
        }
        /<skipped / { skipped = 1 }
        /<system-out>/ { inside = 1; sub(/.*<system-out>/, "") }
        inside {
            line = $0
            if (sub(/<\/system-out>.*/, "", line)) inside = 0
            line = unescape(line)
            if (line ~ /: Skipped$/) { within = 1; given = 0 }
            else if (line ~ /^\[  SKIPPED \]/) within = 0
            else if (within) why[++given] = line
            else if (line != "") output[++printed] = line
            next
        }
        /<\/testcase>/ { if (skipped) report() }
    ' "$file"
done
