# Runs `varlo judge` as an author would and checks its output byte for byte.
#   cmake -DVARLO=<path to varlo> -DDATA=<tests/checking/data> -DWORK=<scratch dir> -P judge_command_test.cmake
cmake_minimum_required(VERSION 3.25)

file(MAKE_DIRECTORY "${WORK}")
set_property(GLOBAL PROPERTY judge_failures 0)

function(fail message)
  message(SEND_ERROR "${message}")
  get_property(n GLOBAL PROPERTY judge_failures)
  math(EXPR n "${n} + 1")
  set_property(GLOBAL PROPERTY judge_failures ${n})
endfunction()

# Runs varlo with ARGS, standard input from INPUT (or nothing), and leaves the
# exit code, the output's bytes in hex and the error text in the caller's scope.
function(run_judge)
  cmake_parse_arguments(R "" "INPUT" "ARGS" ${ARGN})
  if(NOT R_INPUT)
    set(R_INPUT "${WORK}/empty")
    file(WRITE "${R_INPUT}" "")
  endif()
  execute_process(COMMAND "${VARLO}" judge ${R_ARGS}
    INPUT_FILE "${R_INPUT}" OUTPUT_FILE "${WORK}/out" ERROR_VARIABLE err RESULT_VARIABLE rc)
  file(READ "${WORK}/out" out HEX)
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_output label expected_file)
  file(READ "${expected_file}" expected HEX)
  if(NOT rc EQUAL 0)
    fail("${label}: exit code ${rc}: ${err}")
  elseif(NOT out STREQUAL expected)
    fail("${label}: output differs from ${expected_file}\n  got      ${out}\n  expected ${expected}")
  endif()
endfunction()

function(expect_error label code pattern)
  if(NOT rc EQUAL code)
    fail("${label}: exit code ${rc}, expected ${code}")
  elseif(NOT err MATCHES "${pattern}")
    fail("${label}: error '${err}' does not match '${pattern}'")
  endif()
endfunction()

# The verdict table, UTF-8 in and out, then raw code page 1252 in and out.
run_judge(INPUT "${DATA}/verdict_table.tsv")
expect_output("UTF-8 table" "${DATA}/verdict_table.expected")
run_judge(ARGS --cp1252 INPUT "${DATA}/verdict_table_cp1252.tsv")
expect_output("code page 1252 table" "${DATA}/verdict_table_cp1252.expected")

# Lines ending in CR LF judge the same.
file(READ "${DATA}/verdict_table.tsv" table)
string(REPLACE "\n" "\r\n" table "${table}")
file(WRITE "${WORK}/table_crlf.tsv" "${table}")
run_judge(INPUT "${WORK}/table_crlf.tsv")
expect_output("CR LF table" "${DATA}/verdict_table.expected")

# One pair on the command line.
file(WRITE "${WORK}/some_idea" "y a de l'idée\n")
run_judge(ARGS "Antoine de Saint-Exupery" "Antoine de St-Exupery")
expect_output("pair, closeness message with an accent" "${WORK}/some_idea")
file(WRITE "${WORK}/bravo" "BRAVO\n")
run_judge(ARGS "élève" "ÉLÈVE")
expect_output("pair, accented capitals" "${WORK}/bravo")
run_judge(ARGS -- "--x--" "--X--")
expect_output("pair after --" "${WORK}/bravo")

# Bad input: clear errors that name the line and the character.
file(WRITE "${WORK}/outside.tsv" "Paris\tparis\nPékin\t北京\n")
run_judge(INPUT "${WORK}/outside.tsv")
expect_error("character outside code page 1252" 1 "line 2: character U\\+5317 '北' at byte offset 7 is not in code page 1252")
run_judge(ARGS "Paris" "€uro ✓")
expect_error("argument outside code page 1252" 1 "typed text: character U\\+2713")
file(WRITE "${WORK}/broken.tsv" "Paris\tparis\nParis paris\n")
run_judge(INPUT "${WORK}/broken.tsv")
expect_error("line without a tab" 1 "line 2: .*no tab")
if(NOT out STREQUAL "425241564f0a")  # the first line's verdict still came out
  fail("line without a tab: output before the bad line was ${out}")
endif()
run_judge(ARGS "Paris")
expect_error("one text only" 2 "both EXPECTED and TYPED")
run_judge(ARGS --utf16 a b)
expect_error("unknown option" 2 "unknown option '--utf16'")

get_property(failures GLOBAL PROPERTY judge_failures)
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) of varlo judge failed")
endif()
message(STATUS "varlo judge: all checks passed")
