# cmake -DFOLDER=dir -DDESTINATION=name -DOUTPUT=file.nsh -P FolderFiles.cmake
# Writes the NSIS macros Install_<DESTINATION> and Uninstall_<DESTINATION> for every file
# below FOLDER: the uninstaller deletes exactly these files and then the folders only when
# they are empty, so nothing the user put there goes. OUTPUT changes only when the list or a
# file's content does, so the setup program is packed again only then.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/*)
if(NOT files)
  message(FATAL_ERROR "${FOLDER} holds no files to install")
endif()
list(SORT files)

function(windows_path path out)
  string(REPLACE "/" "\\" path "${path}")
  set(${out} "$INSTDIR\\${path}" PARENT_SCOPE)
endfunction()

set(install "")
set(uninstall "")
set(folders ${DESTINATION})
set(out_path "")
foreach(file IN LISTS files)
  file(SHA256 ${FOLDER}/${file} hash)
  get_filename_component(folder ${DESTINATION}/${file} DIRECTORY)
  if(NOT folder STREQUAL out_path)
    windows_path(${folder} target)
    string(APPEND install "  SetOutPath \"${target}\"\n")
    set(out_path ${folder})
  endif()
  string(APPEND install "  File \"${FOLDER}/${file}\" ; ${hash}\n")
  windows_path(${DESTINATION}/${file} target)
  string(APPEND uninstall "  Delete \"${target}\"\n")
  while(NOT folder STREQUAL DESTINATION)
    list(APPEND folders ${folder})
    get_filename_component(folder ${folder} DIRECTORY)
  endwhile()
endforeach()
# A folder sorts before the folders inside it: in reverse order the innermost go first.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  windows_path(${folder} target)
  string(APPEND uninstall "  RMDir \"${target}\"\n")
endforeach()

file(WRITE ${OUTPUT}.new "!macro Install_${DESTINATION}\n${install}!macroend\n\n"
                         "!macro Uninstall_${DESTINATION}\n${uninstall}!macroend\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
