# Where an installed program finds its desktop entry, icons and software-centre record.

# The sizes of the icon theme's PNGs, and those of them the window's icon has: the largest, read
# and handed to the X server at every start, took half a MiB of the start-up's peak memory, and
# the desktop's launchers and switchers find it in the theme by the desktop entry.
set(LUMINADO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(LUMINADO_WINDOW_ICON_SIZES 16 22 24 32 48 64 128)
set(LUMINADO_DATA ${PROJECT_SOURCE_DIR}/data)

install(FILES ${LUMINADO_DATA}/jp.luminado.drill.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

install(FILES ${LUMINADO_DATA}/icons/luminado.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS LUMINADO_ICON_SIZES)
    install(FILES ${LUMINADO_DATA}/icons/hicolor/${size}x${size}/apps/luminado.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Software centres look the record up by its component id.
install(FILES ${LUMINADO_DATA}/luminado.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME jp.luminado.drill.metainfo.xml)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

# The manual pages, in English and in Japanese, and the changelog, compressed as Debian ships
# them.
find_program(GZIP gzip REQUIRED)
foreach(page man/luminado.1 man/ja/luminado.1 changelog)
    get_filename_component(dir ${page} DIRECTORY)
    if(NOT dir)
        set(dir .)
    endif()
    set(out ${PROJECT_BINARY_DIR}/${page}.gz)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/${dir}
        COMMAND ${GZIP} -9 -n -c ${LUMINADO_DATA}/${page} > ${out}
        DEPENDS ${LUMINADO_DATA}/${page} VERBATIM)
    list(APPEND LUMINADO_MAN_PAGES ${out})
endforeach()
add_custom_target(luminado_man ALL DEPENDS ${LUMINADO_MAN_PAGES})
install(FILES ${PROJECT_BINARY_DIR}/man/luminado.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/man/ja/luminado.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
