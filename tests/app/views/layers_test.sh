#!/usr/bin/env bash
# layers_test.sh <source-dir>: the views' C++ stands in its role folders, and every include from
# one role to another runs downwards (window -> models -> device -> rules, painting -> rules), in
# the sources and in their tests. Prints each file or include out of place and fails with them.
set -uo pipefail
root=$1
declare -A reaches=(
  [rules]="rules"
  [painting]="painting rules"
  [device]="device rules"
  [models]="models device rules"
  [window]="window models device painting rules"
)
faults=0
fault() {
  echo "$1"
  faults=$((faults + 1))
}

for top in "$root/src/app/views" "$root/tests/app/views"; do
  for role in "${!reaches[@]}"; do
    [[ -d $top/$role ]] || fault "${top#"$root"/}/$role: the role's folder is missing"
  done
  for dir in "$top"/*/; do
    role=$(basename "$dir")
    [[ -n ${reaches[$role]:-} ]] || fault "${top#"$root"/}/$role: a folder of no known role"
  done
done
while IFS= read -r file; do
  fault "${file#"$root"/}: a source file outside the role folders"
done < <(find "$root/src/app/views" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \))

for top in "$root/src/app/views" "$root/tests/app/views"; do
  for role in "${!reaches[@]}"; do
    [[ -d $top/$role ]] || continue
    while IFS=: read -r file line include; do
      target=${include#*\"app/views/}
      target=${target%%/*}
      if [[ $target == *.h* ]]; then
        fault "${file#"$root"/}:$line: $include names no role"
      elif [[ " ${reaches[$role]} " != *" $target "* ]]; then
        fault "${file#"$root"/}:$line: $role includes $target, which is not below it"
      fi
    done < <(grep -rHnoE '#include "app/views/[^"]+"' "$top/$role" --include='*.h' --include='*.cpp')
  done
done

if ((faults > 0)); then
  echo "$faults out of place"
  exit 1
fi
echo "every include between the views' roles runs downwards"
