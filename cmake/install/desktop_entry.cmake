# Runs inside `cmake --install`: the link on PATH, tervolo.desktop for the
# installed program, and the desktop's caches when installing for real.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(program "${CMAKE_INSTALL_PREFIX}/${TERVOLO_PROGRAM_DIR}/tervix")

file(MAKE_DIRECTORY "${root}/${TERVOLO_BINDIR}")
file(RELATIVE_PATH target "${CMAKE_INSTALL_PREFIX}/${TERVOLO_BINDIR}" "${program}")
file(REMOVE "${root}/${TERVOLO_BINDIR}/tervix")
file(CREATE_LINK "${target}" "${root}/${TERVOLO_BINDIR}/tervix" SYMBOLIC)
message(STATUS "Installing: ${root}/${TERVOLO_BINDIR}/tervix -> ${target}")

if(program MATCHES "[\n\r\t]")
  message(FATAL_ERROR "The install prefix holds a control character: ${CMAKE_INSTALL_PREFIX}")
endif()
# The program as one quoted argument of Exec, then the key file's escapes:
# the same text as the entry the program writes when it is made the default.
string(REPLACE "\\" "\\\\" quoted "${program}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
string(REPLACE "\\" "\\\\" exec "\"${quoted}\" %f")

set(entry "${root}/${TERVOLO_DATADIR}/applications/tervolo.desktop")
file(WRITE "${entry}" "[Desktop Entry]
Type=Application
Name=Tervolo
GenericName=Picture Viewer
Comment=View pictures
Icon=tervolo
Exec=${exec}
Terminal=false
Categories=Graphics;Viewer;
MimeType=image/bmp;image/gif;image/jpeg;image/wmf;image/emf;image/vnd.microsoft.icon;image/x-win-bitmap;application/x-tervolo-kyv;
")
message(STATUS "Installing: ${entry}")

# A staged install (DESTDIR) leaves the caches to the package manager. An
# icon cache is only renewed, never started: a theme folder with a cache
# shows only what the cache lists.
if("$ENV{DESTDIR}" STREQUAL "")
  set(share "${CMAKE_INSTALL_PREFIX}/${TERVOLO_DATADIR}")
  set(steps "update-mime-database|mime" "update-desktop-database|applications")
  if(EXISTS "${share}/icons/hicolor/icon-theme.cache")
    list(APPEND steps "gtk-update-icon-cache|icons/hicolor|-q|-t|-f")
  endif()
  foreach(step IN LISTS steps)
    string(REPLACE "|" ";" step "${step}")
    list(POP_FRONT step tool folder)
    find_program(found_${tool} ${tool})
    if(found_${tool})
      execute_process(COMMAND ${found_${tool}} ${step} "${share}/${folder}" OUTPUT_QUIET ERROR_QUIET)
    endif()
  endforeach()
endif()
