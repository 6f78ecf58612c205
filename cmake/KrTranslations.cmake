# Translation catalogs: .ts sources in the repository are compiled with lrelease
# at build time and carried as resources under ":/qm/", so that
# QTranslator::load(":/qm/<catalog>_<language>") finds them.
#
#   kr_add_translations(TARGET t CATALOG name TS_DIR dir [LANGUAGES l ...])
#       compiles TS_DIR/<name>_<l>.ts into ":/qm/<name>_<l>.qm" of target t.
#   kr_add_qt_catalogs(TARGET t)
#       carries Qt's own catalogs as ":/qm/qt_zh_CN", ":/qm/qt_zh_HK",
#       ":/qm/qt_widgets_zh_CN" and ":/qm/qt_widgets_zh_HK".
#   kr_client_translations(t)   app_ catalogs of src/Client plus Qt's catalogs.
#   kr_tarvel_translations(t)   libs_ catalogs of src/libs/Tarvel.
#
# The target may be a SHARED or an OBJECT library or a program; the functions
# must be called from the folder that defines the target.

set(KR_TRANSLATION_LANGUAGES en_US zh_CN zh_HK)
get_filename_component(KR_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

if(NOT KR_QT_TRANSLATIONS_DIR)
  set(_kr_qt_tr_dir "")
  if(TARGET Qt5::qmake)
    get_target_property(_kr_qmake Qt5::qmake IMPORTED_LOCATION)
    execute_process(COMMAND ${_kr_qmake} -query QT_INSTALL_TRANSLATIONS
      OUTPUT_VARIABLE _kr_qt_tr_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT _kr_qt_tr_dir OR NOT EXISTS "${_kr_qt_tr_dir}/qtbase_zh_CN.qm")
    set(_kr_qt_tr_dir /usr/share/qt5/translations)
  endif()
  set(KR_QT_TRANSLATIONS_DIR "${_kr_qt_tr_dir}" CACHE PATH "Folder holding Qt's own .qm catalogs")
endif()

# Writes a .qrc listing the .qm files under the prefix /qm, compiles it with rcc
# (after the .qm files exist) and adds the generated source to the target.
function(_kr_add_qm_resource target name)
  set(qm_files ${ARGN})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/kr_translations/${target})
  set(qrc ${dir}/${name}.qrc)
  set(cpp ${dir}/qrc_${name}.cpp)
  set(body "<RCC>\n    <qresource prefix=\"/qm\">\n")
  foreach(qm ${qm_files})
    get_filename_component(alias ${qm} NAME)
    string(APPEND body "        <file alias=\"${alias}\">${qm}</file>\n")
  endforeach()
  string(APPEND body "    </qresource>\n</RCC>\n")
  file(CONFIGURE OUTPUT ${qrc} CONTENT "${body}" @ONLY)
  add_custom_command(OUTPUT ${cpp}
    COMMAND Qt5::rcc --name ${name} --output ${cpp} ${qrc}
    DEPENDS ${qrc} ${qm_files}
    COMMENT "Packing translation catalogs ${name}"
    VERBATIM)
  set_source_files_properties(${cpp} PROPERTIES GENERATED TRUE SKIP_AUTOGEN TRUE)
  target_sources(${target} PRIVATE ${cpp})
endfunction()

function(kr_add_translations)
  cmake_parse_arguments(A "" "TARGET;CATALOG;TS_DIR" "LANGUAGES" ${ARGN})
  if(NOT A_LANGUAGES)
    set(A_LANGUAGES ${KR_TRANSLATION_LANGUAGES})
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/kr_translations/${A_TARGET})
  set(qm_files "")
  foreach(lang ${A_LANGUAGES})
    set(ts ${A_TS_DIR}/${A_CATALOG}_${lang}.ts)
    if(NOT EXISTS ${ts})
      message(WARNING "Translation catalog ${ts} is missing")
      continue()
    endif()
    set(qm ${dir}/${A_CATALOG}_${lang}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND Qt5::lrelease -silent ${ts} -qm ${qm}
      DEPENDS ${ts}
      COMMENT "Compiling ${A_CATALOG}_${lang}.ts"
      VERBATIM)
    list(APPEND qm_files ${qm})
  endforeach()
  if(qm_files)
    _kr_add_qm_resource(${A_TARGET} kr_${A_TARGET}_${A_CATALOG}_qm ${qm_files})
  endif()
endfunction()

# Debian ships Qt's catalogs as meta catalogs (qt_<l>.qm only names its
# dependencies, e.g. qtbase_<l>.qm), which a resource cannot resolve; the
# dependencies are merged with lconvert into one self-contained file.
# Traditional Chinese comes from the zh_TW catalogs.
function(kr_add_qt_catalogs)
  cmake_parse_arguments(A "" "TARGET" "" ${ARGN})
  set(src ${KR_QT_TRANSLATIONS_DIR})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/kr_translations/${A_TARGET})
  set(qm_files "")
  foreach(pair "zh_CN=zh_CN" "zh_HK=zh_TW")
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 lang)
    list(GET pair 1 qt_lang)
    if(NOT EXISTS ${src}/qtbase_${qt_lang}.qm)
      message(WARNING "Qt catalog ${src}/qtbase_${qt_lang}.qm is missing (package qttranslations5-l10n)")
      continue()
    endif()
    set(deps ${src}/qtbase_${qt_lang}.qm)
    get_target_property(lconvert Qt5::lconvert IMPORTED_LOCATION)
    if(EXISTS ${src}/qt_${qt_lang}.qm AND lconvert)
      execute_process(COMMAND ${lconvert} -i ${src}/qt_${qt_lang}.qm -of ts -o -
        OUTPUT_VARIABLE meta ERROR_QUIET)
      string(REGEX MATCHALL "catalog=\"[^\"]+\"" names "${meta}")
      foreach(entry ${names})
        string(REGEX REPLACE "catalog=\"([^\"]+)\"" "\\1" dep ${entry})
        if(EXISTS ${src}/${dep}.qm AND NOT ${src}/${dep}.qm IN_LIST deps)
          list(APPEND deps ${src}/${dep}.qm)
        endif()
      endforeach()
    endif()
    set(qt_qm ${dir}/qt_${lang}.qm)
    set(widgets_qm ${dir}/qt_widgets_${lang}.qm)
    set(inputs "")
    foreach(dep ${deps})
      list(APPEND inputs -i ${dep})
    endforeach()
    add_custom_command(OUTPUT ${qt_qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND Qt5::lconvert ${inputs} -of qm -o ${qt_qm}
      DEPENDS ${deps}
      COMMENT "Merging Qt catalogs into qt_${lang}.qm"
      VERBATIM)
    add_custom_command(OUTPUT ${widgets_qm}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND Qt5::lconvert -i ${src}/qtbase_${qt_lang}.qm -of qm -o ${widgets_qm}
      DEPENDS ${src}/qtbase_${qt_lang}.qm
      COMMENT "Copying Qt widget catalog into qt_widgets_${lang}.qm"
      VERBATIM)
    list(APPEND qm_files ${qt_qm} ${widgets_qm})
  endforeach()
  if(qm_files)
    _kr_add_qm_resource(${A_TARGET} kr_${A_TARGET}_qt_qm ${qm_files})
  endif()
endfunction()

function(kr_client_translations target)
  kr_add_translations(TARGET ${target} CATALOG app TS_DIR ${KR_SOURCE_ROOT}/src/Client/translations)
  kr_add_qt_catalogs(TARGET ${target})
endfunction()

function(kr_tarvel_translations target)
  kr_add_translations(TARGET ${target} CATALOG libs TS_DIR ${KR_SOURCE_ROOT}/src/libs/Tarvel/translations)
endfunction()
