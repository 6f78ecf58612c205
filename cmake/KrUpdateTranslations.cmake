# Refreshes one set of .ts catalogs from the code (cmake -P):
#   -DLUPDATE=... -DLCONVERT=... -DTSDERIVE=... [-DOPENCC=opencc] [-DOPENCC_CONFIG=s2hk.json]
#   -DSOURCES=<folder with the code> -DTS_DIR=<folder with the catalogs> -DCATALOG=<name>
# lupdate keeps the existing translations and drops the obsolete ones; then the
# zh_CN catalog gets the Chinese source texts as translations and the zh_HK
# catalog is derived from zh_CN with OpenCC. English stays written by people.
foreach(var LUPDATE LCONVERT TSDERIVE SOURCES TS_DIR CATALOG)
  if(NOT ${var})
    message(FATAL_ERROR "KrUpdateTranslations: ${var} is not set")
  endif()
endforeach()
if(NOT OPENCC)
  find_program(OPENCC opencc)
endif()
if(NOT OPENCC)
  message(FATAL_ERROR "KrUpdateTranslations: opencc not found (Debian package opencc)")
endif()
if(NOT OPENCC_CONFIG)
  set(OPENCC_CONFIG s2hk.json)
endif()
if(NOT IS_DIRECTORY ${SOURCES})
  message(STATUS "Skipping ${CATALOG}: ${SOURCES} does not exist")
  return()
endif()

file(MAKE_DIRECTORY ${TS_DIR})
set(en ${TS_DIR}/${CATALOG}_en_US.ts)
set(cn ${TS_DIR}/${CATALOG}_zh_CN.ts)
set(hk ${TS_DIR}/${CATALOG}_zh_HK.ts)

function(kr_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " line "${ARGN}")
    message(FATAL_ERROR "KrUpdateTranslations: failed (${rc}): ${line}")
  endif()
endfunction()

# No guessing from similar texts: a changed source text starts untranslated, so
# that no stale text is shown for it and the English gap is reported.
kr_run(${LUPDATE} -silent -no-obsolete -locations none -disable-heuristic similartext
  -recursive ${SOURCES} -ts ${en} ${cn} ${hk})
kr_run(${TSDERIVE} --opencc ${OPENCC} --config ${OPENCC_CONFIG} --en ${en} ${cn} ${hk})
# Back to the layout lupdate writes, so that refreshes give small diffs.
foreach(ts ${cn} ${hk})
  kr_run(${LCONVERT} -i ${ts} -of ts -o ${ts})
endforeach()
message(STATUS "Updated ${CATALOG} catalogs in ${TS_DIR}")
