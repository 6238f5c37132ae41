zemo_fuzzer(fuzz_helpfile ${CMAKE_CURRENT_LIST_DIR}/fuzz_helpfile.cpp zemo_contexthelp)
