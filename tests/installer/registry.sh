# Sourced by the setup's tests: registry look-ups in the prefix of WINEPREFIX. Options after
# the key go to reg (/reg:64 for the 64-bit view).

# The data of one registry value (name "(Default)" for the default one), empty when it is absent.
reg_value() {
  local key=$1 name=$2
  shift 2
  local option=(/v "$name")
  [ "$name" = "(Default)" ] && option=(/ve)
  local line prefix="    $name    "
  while IFS= read -r line; do
    line=${line%$'\r'}
    [ "${line#"$prefix"}" != "$line" ] || continue
    line=${line#"$prefix"}
    echo "${line#*    }"
  done < <(wine reg query "$key" "${option[@]}" "$@" 2>/dev/null)
}
key_exists() { wine reg query "$@" >/dev/null 2>&1; }
value_exists() { wine reg query "$1" /v "$2" "${@:3}" >/dev/null 2>&1; }
