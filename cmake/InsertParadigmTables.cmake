# Puts the generated paradigm tables (TABLES) in place of the marker of the grammar page
# skeleton (SKELETON) and writes the page to OUT. Run by lexiscope/engine/CMakeLists.txt.
file(READ ${SKELETON} skeleton)
file(READ ${TABLES} tables)
string(FIND "${skeleton}" "<!--PARADIGM_TABLES-->" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SKELETON} has no <!--PARADIGM_TABLES--> marker")
endif()
string(REPLACE "<!--PARADIGM_TABLES-->" "${tables}" page "${skeleton}")
file(WRITE ${OUT}.tmp "${page}")
file(RENAME ${OUT}.tmp ${OUT})
