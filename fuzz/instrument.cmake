# TARNWELL_FUZZ: the whole tree is built for libFuzzer, with coverage instrumentation
# and AddressSanitizer and UndefinedBehaviorSanitizer, so the fuzzer sees what our
# code does with each input. Only clang has libFuzzer; a gcc build never comes here.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TARNWELL_FUZZ needs clang (CC=clang CXX=clang++); the fuzz replay runner needs nothing")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
