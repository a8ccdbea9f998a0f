# The installed layout and the Debian package (scripts/package.sh).
# The program folder is /usr/lib/tessaline: the programs beside the shipped
# data, as in the build's dist/ folder; the programs use a per-user copy of
# the data (common/program_home.h). /usr/bin/veltrosa starts the program,
# /usr/bin/tessaline the command line.
include(GNUInstallDirs)
set(TESSALINE_INSTALL_DIR lib/tessaline)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS Veltrosa Mirvane tessaline RUNTIME DESTINATION ${TESSALINE_INSTALL_DIR})
install(DIRECTORY ${TESSALINE_PACKAGE_TABLES_DIR}/FLATT_FILES ${TESSALINE_PACKAGE_TABLES_DIR}/Zero
        DESTINATION ${TESSALINE_INSTALL_DIR})
install(FILES ${TESSALINE_DIST_DIR}/HELP.TXT ${TESSALINE_DIST_DIR}/CNSTDEF.TXT ${TESSALINE_DIST_DIR}/Template.htm
              ${TESSALINE_DIST_DIR}/Template1.htm ${TESSALINE_DIST_DIR}/Template2.htm
              ${TESSALINE_DIST_DIR}/Template3.htm ${TESSALINE_DIST_DIR}/Template4.htm
        DESTINATION ${TESSALINE_INSTALL_DIR})
# Empty folders the programs expect in every program folder.
install(DIRECTORY DESTINATION ${TESSALINE_INSTALL_DIR}/Temp)
install(DIRECTORY DESTINATION ${TESSALINE_INSTALL_DIR}/Images)

file(CREATE_LINK ../lib/tessaline/Veltrosa ${CMAKE_CURRENT_BINARY_DIR}/veltrosa SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/veltrosa DESTINATION ${CMAKE_INSTALL_BINDIR})
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/bin)
file(CREATE_LINK ../lib/tessaline/tessaline ${CMAKE_CURRENT_BINARY_DIR}/bin/tessaline SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/bin/tessaline DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packaging}/org.tessaline.tessaline.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The software centres' metadata: its release is the package's version, dated
# as the changelog's newest entry.
file(STRINGS ${packaging}/changelog signoff REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH "([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9])" _ "${signoff}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
if(month LESS 0)
  message(FATAL_ERROR "packaging/changelog: no date in its newest sign-off line")
endif()
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${month}" month_digits)
string(LENGTH "${CMAKE_MATCH_1}" day_digits)
if(month_digits EQUAL 1)
  set(month "0${month}")
endif()
set(day "${CMAKE_MATCH_1}")
if(day_digits EQUAL 1)
  set(day "0${day}")
endif()
set(TESSALINE_RELEASE_DATE "${CMAKE_MATCH_3}-${month}-${day}")
set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/org.tessaline.tessaline.metainfo.xml)
configure_file(${packaging}/org.tessaline.tessaline.metainfo.xml.in ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging}/tessaline.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Debian wants the changelog compressed with gzip -9n.
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${changelog_gz}
  COMMAND gzip -9nc ${packaging}/changelog > ${changelog_gz}
  DEPENDS ${packaging}/changelog
  VERBATIM)
add_custom_target(tessaline_changelog ALL DEPENDS ${changelog_gz})
add_dependencies(tessaline_program_folder tessaline_changelog)
install(FILES ${packaging}/copyright ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tessaline)

# cpack installs what scripts/package.sh has built, without building all
# (tests and benchmarks) first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME tessaline)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tessaline developers")
set(CPACK_PACKAGE_CONTACT "Tessaline developers <tessaline@example.invalid>")
# First line: the synopsis; the rest: the extended description.
file(READ ${packaging}/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: the Japanese font and Qt's own translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
