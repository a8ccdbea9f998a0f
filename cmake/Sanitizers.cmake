if(TESSALINE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Work handed between threads (tables read after start, parallel saves).
if(TESSALINE_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Fuzz builds: every library gets libFuzzer's coverage counters, so the
# fuzzer is guided by the code it exercises, not only by the target's file.
if(TESSALINE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
