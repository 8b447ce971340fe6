# One bounded fuzzing run: FUZZER for RUNS runs, starting from a copy of the
# seed corpus SEEDS in the fresh directory WORK (so the seeds stay as
# written), with a fixed random seed. Any crash, leak, sanitizer report or
# failed check makes the fuzzer exit non-zero and this script fail.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus")
file(GLOB seeds "${SEEDS}/row-*")
if(seeds)
  file(COPY ${seeds} DESTINATION "${WORK}/corpus")
endif()
execute_process(
  COMMAND "${FUZZER}" -runs=${RUNS} -seed=1 -max_len=4096 -print_final_stats=1
          -artifact_prefix=${WORK}/ "${WORK}/corpus"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${rc}); the input is in ${WORK}")
endif()
