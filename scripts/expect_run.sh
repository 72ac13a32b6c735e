# Sourced by the scripts that run built programs and check what they print.
# The sourcing script defines fail and pass and sets $work, a scratch folder.

# expect_run NAME STATUS STDERR COMMAND...: the command, run in the current
# folder, ends with STATUS, writes nothing to standard output and exactly
# STDERR (with backslash escapes such as \n) to standard error.
expect_run() {
  local name=$1 status=$2 stderr=$3
  shift 3
  local got=0
  "$@" >"$work/stdout" 2>"$work/stderr" </dev/null || got=$?
  printf '%b' "$stderr" >"$work/stderr.expected"
  [[ $got == "$status" ]] || fail "$name: exit status $got, expected $status; stderr: $(cat "$work/stderr")"
  [[ ! -s $work/stdout ]] || fail "$name: wrote to standard output: $(cat "$work/stdout")"
  cmp -s "$work/stderr" "$work/stderr.expected" ||
    fail "$name: standard error $(od -c "$work/stderr" | head -5), expected $(od -c "$work/stderr.expected" | head -5)"
  pass "$name"
}
