# The project's warning flags, for every target. LEXIFOLD_WERROR turns them into errors
# (CI builds with it on); LEXIFOLD_SANITIZE builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer.
option(LEXIFOLD_WERROR "Treat compiler warnings as errors" OFF)
option(LEXIFOLD_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_compile_options(-Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wold-style-cast)
if(LEXIFOLD_WERROR)
  add_compile_options(-Werror)
endif()

if(LEXIFOLD_SANITIZE)
  set(lexifold_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${lexifold_sanitizers})
  add_link_options(${lexifold_sanitizers})
endif()
