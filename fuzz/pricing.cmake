zemo_fuzzer(fuzz_profile ${CMAKE_CURRENT_LIST_DIR}/fuzz_profile.cpp zemo_pricing)
zemo_fuzzer(fuzz_pricelist ${CMAKE_CURRENT_LIST_DIR}/fuzz_pricelist.cpp zemo_pricing)
zemo_fuzzer(fuzz_settings ${CMAKE_CURRENT_LIST_DIR}/fuzz_settings.cpp zemo_pricing)
