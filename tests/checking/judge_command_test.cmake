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
expect_error("character outside code page 1252" 1 "ligne 2 : le caractère U\\+5317 « 北 » \\(octet 7\\) n'existe pas en code page 1252")
run_judge(ARGS "Paris" "€uro ✓")
expect_error("argument outside code page 1252" 1 "le texte tapé : le caractère U\\+2713")
file(WRITE "${WORK}/broken.tsv" "Paris\tparis\nParis paris\n")
run_judge(INPUT "${WORK}/broken.tsv")
expect_error("line without a tab" 1 "ligne 2 : pas de tabulation")
if(NOT out STREQUAL "425241564f0a")  # the first line's verdict still came out
  fail("line without a tab: output before the bad line was ${out}")
endif()
run_judge(ARGS "Paris")
expect_error("one text only" 2 "donnez la réponse attendue et le texte tapé, ou aucun des deux")
run_judge(ARGS --utf16 a b)
expect_error("unknown option" 2 "option « --utf16 » inconnue")

# Against a quiz's own answers: NUMBER<TAB>TYPED, "N.2" for a second answer.
# The pictures need not be there: only the answers are judged.
file(WRITE "${WORK}/quiz.toml" [=[
genre = "image"
titre = "Essai"
reponses_par_question = 2
[[question]]
reponse = "Tour Eiffel"
seconde_reponse = "Paris"
image = "absente.jpg"
[[question]]
reponse = "Charles de Gaulle"
seconde_reponse = "-"
image = "absente.jpg"
]=])
file(WRITE "${WORK}/tries.tsv" "1	tour eiffel de paris
1.2	paris
2	Charles de Gaul
2.1	Londres
")
file(WRITE "${WORK}/tries.expected" "Trop long
BRAVO
Presque
FAUX
")
run_judge(ARGS --quiz "${WORK}/quiz.toml" INPUT "${WORK}/tries.tsv")
expect_output("answers of a quiz" "${WORK}/tries.expected")
run_judge(ARGS --quiz "${WORK}/quiz.toml" 2 "rles de Gaulle")
file(WRITE "${WORK}/too_short" "Trop court\n")
expect_output("one try against a quiz" "${WORK}/too_short")
file(WRITE "${WORK}/no_such.tsv" "1\tParis\n3\tParis\n")
run_judge(ARGS --quiz "${WORK}/quiz.toml" INPUT "${WORK}/no_such.tsv")
expect_error("question out of the quiz" 1 "ligne 2 : le quiz n'a pas de question 3 \\(il en a 2\\)")
file(WRITE "${WORK}/not_a_number.tsv" "première\tParis\n")
run_judge(ARGS --quiz "${WORK}/quiz.toml" INPUT "${WORK}/not_a_number.tsv")
expect_error("not a question number" 1 "ligne 1 : « première » n'est pas un numéro de question")
# The answers as `build --redresser` stores them: ’ becomes '.
file(WRITE "${WORK}/typographic.toml" "genre = \"texte\"\ntitre = \"Essai\"\n[[question]]\nreponse = \"l’abolition\"\n")
file(WRITE "${WORK}/typed_quote" "Quasiment\n")
run_judge(ARGS --quiz "${WORK}/typographic.toml" 1 "l'abolition")
expect_output("typographic answer as written" "${WORK}/typed_quote")
run_judge(ARGS --quiz "${WORK}/typographic.toml" --redresser 1 "l'abolition")
expect_output("typographic answer straightened" "${WORK}/bravo")
file(WRITE "${WORK}/broken.toml" "genre = \"texte\"\ntitre = \"Essai\n")
run_judge(ARGS --quiz "${WORK}/broken.toml" 1 x)
expect_error("quiz with a fault" 1 "broken.toml:2:9: erreur : .*il manque le guillemet fermant")

get_property(failures GLOBAL PROPERTY judge_failures)
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) of varlo judge failed")
endif()
message(STATUS "varlo judge: all checks passed")
