# The staged installation's registry file, which the host loads at start: Ombrio's keys point at the
# staged Ombrio folder and its host program, at the driver software's folder (with its empty
# documentation folder), and at the help control: the stand-in's in the stage's System/, the system's
# own in the Windows build, which the loader finds in the system folder.
function(bv_registry_folder variable posix_folder)
  string(REPLACE "/" "\\\\" escaped "Z:${posix_folder}/")
  set(${variable} "${escaped}" PARENT_SCOPE)
endfunction()
bv_registry_folder(BV_REGISTRY_OMBRIO_FOLDER "${BV_STAGE_OMBRIO}")
bv_registry_folder(BV_REGISTRY_AXIVANE_FOLDER "${BV_STAGE}/Axivane")
if(BV_WINDOWS)
  set(BV_REGISTRY_HOST_PROGRAM "${BV_REGISTRY_OMBRIO_FOLDER}ombrio.exe")
  set(BV_REGISTRY_HELP_CONTROL "hhctrl.ocx")
else()
  set(BV_REGISTRY_HOST_PROGRAM "${BV_REGISTRY_OMBRIO_FOLDER}ombrio")
  bv_registry_folder(system_folder "${BV_STAGE_SYSTEM}")
  set(BV_REGISTRY_HELP_CONTROL "${system_folder}hhctrl.ocx")
endif()
file(MAKE_DIRECTORY "${BV_STAGE}/Axivane/Documentation")
configure_file(${CMAKE_CURRENT_LIST_DIR}/registry.reg.in "${BV_STAGE}/registry.reg" @ONLY NEWLINE_STYLE UNIX)
