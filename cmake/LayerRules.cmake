# The core layers, bottom to top, and the layers each may use. A core layer
# uses no Qt, and neither includes nor links a layer that is not listed for
# it: dependencies point down only. Read by the configure-time link check
# below and by CheckLayerIncludes.cmake, which the tests run.
set(TESSALINE_LAYER_RULES
  "common:"
  "cds:common"
  "store:common,cds"
  "dossier:common,cds,store"
  "archive:common"
  "preview:common,cds,store,dossier"
  "exchange:common,cds,store,dossier,archive"
  "converter:common,cds,store")

# Sets `out` to the layers that `layer` may use (itself included).
function(tessaline_layer_uses layer out)
  set(uses "")
  foreach(rule IN LISTS TESSALINE_LAYER_RULES)
    string(REPLACE ":" ";" parts "${rule}")
    list(GET parts 0 name)
    if(name STREQUAL layer)
      string(REGEX REPLACE "^[^:]*:" "" below "${rule}")
      string(REPLACE "," ";" uses "${below}")
    endif()
  endforeach()
  list(APPEND uses ${layer})
  set(${out} "${uses}" PARENT_SCOPE)
endfunction()

# The core layers' names.
function(tessaline_core_layer_names out)
  set(names "")
  foreach(rule IN LISTS TESSALINE_LAYER_RULES)
    string(REGEX REPLACE ":.*" "" name "${rule}")
    list(APPEND names ${name})
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Everything `target` links, directly or through other targets.
function(tessaline_linked_closure target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(NOT link MATCHES "^\\$<")
        list(APPEND todo ${link})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_ITEM seen ${target})
  set(${out} "${seen}" PARENT_SCOPE)
endfunction()

# Stops the configuration when a core layer's library links a Qt library or
# the library of a layer it may not use.
function(tessaline_check_layer_links)
  tessaline_core_layer_names(layers)
  foreach(layer IN LISTS layers)
    if(NOT TARGET tessaline_${layer})
      continue()
    endif()
    tessaline_layer_uses(${layer} allowed)
    list(JOIN allowed ", " allowed_text)
    tessaline_linked_closure(tessaline_${layer} linked)
    foreach(link IN LISTS linked)
      if(link MATCHES "^Qt[0-9]*::")
        message(FATAL_ERROR "The core layer ${layer} links ${link}: core layers use no Qt")
      endif()
      foreach(other IN LISTS layers)
        if(link STREQUAL "tessaline_${other}" AND NOT other IN_LIST allowed)
          message(FATAL_ERROR "The layer ${layer} links tessaline_${other}; it may use only ${allowed_text}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
