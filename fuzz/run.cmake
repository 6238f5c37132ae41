zemo_fuzzer(fuzz_run ${CMAKE_CURRENT_LIST_DIR}/fuzz_run.cpp zemo_cli)
