# Sources are picked up by folder so that a new class needs no build edit.
function(prqx_glob out dir)
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER files EXCLUDE REGEX "(/|_)main\\.cpp$")
  # A folder may still be empty; the stub keeps its library valid.
  list(APPEND files ${CMAKE_SOURCE_DIR}/cmake/stub.cpp)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# One series of the programming program, one library per floor: common
# components, the radio model (both without widgets), windows, program.
function(prqx_add_series series program)
  set(sfx s${series})
  prqx_glob(common_src common)
  add_library(prqx_common_${sfx} STATIC ${common_src})
  target_include_directories(prqx_common_${sfx} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(prqx_common_${sfx} PUBLIC PRQX_SERIES=${series}
                             PRQX_MAKER_ID=${PRQX_MAKER_ID})
  target_link_libraries(prqx_common_${sfx} PUBLIC prqx_platform Qt6::Core Qt6::Gui)

  prqx_glob(model_src model)
  if(series EQUAL 2)
    prqx_glob(series_src model/series2)
    list(APPEND model_src ${series_src})
  endif()
  add_library(prqx_model_${sfx} STATIC ${model_src})
  target_link_libraries(prqx_model_${sfx} PUBLIC prqx_common_${sfx})

  prqx_glob(ui_src ui)
  prqx_glob(ui_model_src ui/model)
  list(APPEND ui_src ${ui_model_src})
  list(REMOVE_DUPLICATES ui_src)
  add_library(prqx_ui_${sfx} STATIC ${ui_src})
  target_link_libraries(prqx_ui_${sfx} PUBLIC prqx_model_${sfx} Qt6::Widgets Qt6::PrintSupport)

  prqx_glob(app_src app)
  add_library(prqx_app_${sfx} STATIC ${app_src})
  target_link_libraries(prqx_app_${sfx} PUBLIC prqx_ui_${sfx})

  add_executable(${program} app/main.cpp)
  target_link_libraries(${program} PRIVATE prqx_app_${sfx})
  set(outdir ${CMAKE_BINARY_DIR}/${program})
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${outdir})

  # Overlay texts and initial images ship beside the program.
  file(GLOB data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/series${series}/*)
  set(stamps)
  foreach(f ${data})
    get_filename_component(name ${f} NAME)
    add_custom_command(OUTPUT ${outdir}/${name}
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${outdir}/${name}
                       DEPENDS ${f} VERBATIM)
    list(APPEND stamps ${outdir}/${name})
  endforeach()
  add_custom_target(${program}_data ALL DEPENDS ${stamps})
  add_dependencies(${program} ${program}_data)
endfunction()
