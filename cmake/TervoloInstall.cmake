# cmake --install BUILD [--prefix PREFIX]: the program and its tools in a
# folder of their own (the viewer finds compress beside itself, and a
# `compress` on PATH would hide the system's), `tervix` on PATH as a link, and
# what the freedesktop specifications ask for under PREFIX/share: the desktop
# entry, the icons in the hicolor theme and the MIME type of .kyv files.
include(GNUInstallDirs)

set(TERVOLO_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/tervolo)
install(TARGETS tervix RUNTIME DESTINATION ${TERVOLO_PROGRAM_DIR})
if(TARGET compress)
  install(TARGETS compress RUNTIME DESTINATION ${TERVOLO_PROGRAM_DIR})
endif()

file(GLOB app_icons ${PROJECT_SOURCE_DIR}/resources/artwork/app/tervolo-*.png)
foreach(icon IN LISTS app_icons)
  string(REGEX REPLACE ".*tervolo-([0-9]+)\\.png$" "\\1" side ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps RENAME tervolo.png)
endforeach()
foreach(side IN ITEMS 16 32)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/artwork/documents/${side}/33-kyv.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/mimetypes
          RENAME application-x-tervolo-kyv.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/cmake/install/tervolo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# Written at install time, so that the entry names the program under the
# prefix that `cmake --install --prefix` gives, not the configured one.
install(CODE "
  set(TERVOLO_PROGRAM_DIR \"${TERVOLO_PROGRAM_DIR}\")
  set(TERVOLO_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(TERVOLO_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/install/desktop_entry.cmake\")
")
