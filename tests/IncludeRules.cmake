cmake_minimum_required(VERSION 3.25)

# Includes run one way: app over ui over model over common over platform, and
# the alignment utility's app over its link over platform. Run as a script:
#   cmake -DROOT=<source tree> -DWIDGETS_DIR=<QtWidgets header folder> -P IncludeRules.cmake
# Each rule: folder (searched with its subfolders), then what its files may not include.
set(rules
  "platform|^(common|model|ui|app|adjust)/"
  "common|^(model|ui|app|adjust)/|WIDGETS"
  "model|^(ui|app|adjust)/|WIDGETS"
  "ui|^(app|adjust)/"
  "adjust/link|^(adjust/app|common|model|ui|app)/|WIDGETS"
  "adjust/app|^(common|model|ui|app)/")

# Widget headers by every name Qt gives them: <QWidget>, <qwidget.h>, <QtWidgets/...>.
file(GLOB widget_headers RELATIVE ${WIDGETS_DIR} ${WIDGETS_DIR}/*)
list(LENGTH widget_headers count)
if(count EQUAL 0)
  message(FATAL_ERROR "No widget headers in '${WIDGETS_DIR}'.")
endif()

set(faults 0)
foreach(rule ${rules})
  string(REPLACE "|WIDGETS" "" pattern "${rule}")
  string(FIND "${pattern}" "|" bar)
  string(SUBSTRING "${pattern}" 0 ${bar} dir)
  math(EXPR start "${bar} + 1")
  string(SUBSTRING "${pattern}" ${start} -1 pattern)
  string(FIND "${rule}" "|WIDGETS" no_widgets)
  file(GLOB_RECURSE files ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
  if(NOT files)
    message(SEND_ERROR "No sources under '${dir}'.")
  endif()
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      set(header ${CMAKE_MATCH_1})
      set(bad FALSE)
      if(header MATCHES "${pattern}")
        set(bad TRUE)
      elseif(NOT no_widgets EQUAL -1)
        if(header MATCHES "^QtWidgets/" OR header IN_LIST widget_headers)
          set(bad TRUE)
        endif()
      endif()
      if(bad)
        file(RELATIVE_PATH name ${ROOT} ${f})
        message(SEND_ERROR "${name} includes <${header}>, which lies above '${dir}'.")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) run upwards.")
endif()
