# The tree-sitter core and the grammars the editor highlights, compiled from
# the npm-pinned sources in third_party/tree-sitter (installed by
# scripts/bootstrap). They are large generated C files that never change
# between commits and are not ours to instrument, so every preset builds them
# optimised, without sanitizers, debug info or warnings.

set(VEMI_TS_ROOT "${PROJECT_SOURCE_DIR}/third_party/tree-sitter/node_modules")
set(VEMI_TS_CORE "${VEMI_TS_ROOT}/tree-sitter/vendor/tree-sitter/lib")
if(NOT EXISTS "${VEMI_TS_CORE}/src/lib.c")
  message(FATAL_ERROR
    "The pinned tree-sitter sources are missing from ${VEMI_TS_ROOT}: run scripts/bootstrap")
endif()

# Grammar source folders (each holds parser.c and, where the grammar has one,
# scanner.c). Only the block grammar of Markdown and the XML grammar of the
# XML package are used.
set(VEMI_TS_GRAMMARS
  tree-sitter-bash/src
  tree-sitter-css/src
  tree-sitter-go/src
  tree-sitter-html/src
  tree-sitter-java/src
  tree-sitter-javascript/src
  tree-sitter-json/src
  tree-sitter-python/src
  tree-sitter-rust/src
  tree-sitter-typescript/typescript/src
  tree-sitter-typescript/tsx/src
  @tree-sitter-grammars/tree-sitter-kotlin/src
  @tree-sitter-grammars/tree-sitter-markdown/tree-sitter-markdown/src
  @tree-sitter-grammars/tree-sitter-toml/src
  @tree-sitter-grammars/tree-sitter-xml/xml/src
  @tree-sitter-grammars/tree-sitter-yaml/src)

# Debug info for megabytes of parse tables only slows the build down. Some
# scanners include a header shared by two grammars, which finds
# tree_sitter/parser.h only through the grammar's own source folder.
set(grammar_sources)
foreach(dir ${VEMI_TS_GRAMMARS})
  set(src "${VEMI_TS_ROOT}/${dir}")
  if(NOT EXISTS "${src}/parser.c")
    message(FATAL_ERROR "The grammar source ${src}/parser.c is missing: run scripts/bootstrap")
  endif()
  set(files "${src}/parser.c")
  if(EXISTS "${src}/scanner.c")
    list(APPEND files "${src}/scanner.c")
  endif()
  set_source_files_properties(${files} PROPERTIES COMPILE_OPTIONS "-g0" INCLUDE_DIRECTORIES "${src}")
  list(APPEND grammar_sources ${files})
endforeach()

add_library(vemi_tree_sitter STATIC "${VEMI_TS_CORE}/src/lib.c" ${grammar_sources})
# Drop whatever the directory added for our own code (the sanitizer flags of
# the asan preset among them) and set this library's flags alone.
set_target_properties(vemi_tree_sitter PROPERTIES
  COMPILE_OPTIONS ""
  C_STANDARD 11
  C_STANDARD_REQUIRED ON
  C_EXTENSIONS OFF
  POSITION_INDEPENDENT_CODE ON)
target_compile_options(vemi_tree_sitter PRIVATE -O2 -w -fno-sanitize=all)
target_compile_definitions(vemi_tree_sitter PRIVATE _POSIX_C_SOURCE=200112L _DEFAULT_SOURCE)
target_include_directories(vemi_tree_sitter PRIVATE "${VEMI_TS_CORE}/src")
target_include_directories(vemi_tree_sitter SYSTEM PUBLIC "${VEMI_TS_CORE}/include")

# Highlight queries as the grammar packages publish them, embedded into the
# program: name of the C++ constant, then the query file.
set(VEMI_TS_QUERIES
  javascript tree-sitter-javascript/queries/highlights.scm
  javascript_jsx tree-sitter-javascript/queries/highlights-jsx.scm
  typescript tree-sitter-typescript/queries/highlights.scm
  java tree-sitter-java/queries/highlights.scm
  bash tree-sitter-bash/queries/highlights.scm
  rust tree-sitter-rust/queries/highlights.scm
  python tree-sitter-python/queries/highlights.scm
  go tree-sitter-go/queries/highlights.scm
  json tree-sitter-json/queries/highlights.scm
  yaml @tree-sitter-grammars/tree-sitter-yaml/queries/highlights.scm
  toml @tree-sitter-grammars/tree-sitter-toml/queries/highlights.scm
  markdown @tree-sitter-grammars/tree-sitter-markdown/tree-sitter-markdown/queries/highlights.scm
  html tree-sitter-html/queries/highlights.scm
  css tree-sitter-css/queries/highlights.scm
  xml @tree-sitter-grammars/tree-sitter-xml/queries/xml/highlights.scm)

# Writes a C++ source that holds every highlight query of VEMI_TS_QUERIES, plus
# the extra name/file pairs given after the target, as std::string_view
# constants of vem::editor::syntax::ts::query_texts, and adds it to the target.
# The files are read when CMake runs; a change to any of them re-runs CMake.
function(vemi_embed_highlight_queries target)
  set(pairs)
  set(i 0)
  list(LENGTH VEMI_TS_QUERIES n)
  while(i LESS n)
    list(GET VEMI_TS_QUERIES ${i} name)
    math(EXPR j "${i} + 1")
    list(GET VEMI_TS_QUERIES ${j} file)
    list(APPEND pairs ${name} "${VEMI_TS_ROOT}/${file}")
    math(EXPR i "${i} + 2")
  endwhile()
  list(APPEND pairs ${ARGN})

  set(body "")
  set(i 0)
  list(LENGTH pairs n)
  while(i LESS n)
    list(GET pairs ${i} name)
    math(EXPR j "${i} + 1")
    list(GET pairs ${j} file)
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "The highlight query ${file} is missing: run scripts/bootstrap")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" hex_len)
    math(EXPR size "${hex_len} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(APPEND body
      "namespace {\nconstexpr char k_${name}[] = {${bytes}'\\0'};\n}\n"
      "const std::string_view ${name}{k_${name}, ${size}};\n\n")
    math(EXPR i "${i} + 2")
  endwhile()

  set(out "${CMAKE_CURRENT_BINARY_DIR}/generated/highlight_query_texts.cpp")
  set(text "// Generated by CMake from the highlight query files: do not edit.\n")
  string(APPEND text "#include \"editor/syntax/ts/query_texts.h\"\n\n")
  string(APPEND text "namespace vem::editor::syntax::ts::query_texts {\n\n${body}")
  string(APPEND text "}  // namespace vem::editor::syntax::ts::query_texts\n")
  file(CONFIGURE OUTPUT "${out}" CONTENT "${text}" @ONLY)
  target_sources(${target} PRIVATE "${out}")
endfunction()
