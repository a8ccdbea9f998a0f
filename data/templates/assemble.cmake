# Joins template parts into one UTF-8 page:
#   cmake -DPARTS=a.htm|b.htm -DOUTPUT=page.htm -P assemble.cmake
string(REPLACE "|" ";" parts "${PARTS}")
set(page "")
foreach(part IN LISTS parts)
  file(READ ${part} text)
  string(APPEND page "${text}")
endforeach()
file(WRITE ${OUTPUT}.part "${page}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
