# Writes OUTPUT: an include line for every header of ROOT/model, named from ROOT.
#   cmake -DROOT=<source folder> -DOUTPUT=<header> -P listmodelheaders.cmake
file(GLOB headers RELATIVE ${ROOT} ${ROOT}/model/*.h)
list(SORT headers)
list(TRANSFORM headers REPLACE "(.+)" "#include \"\\1\"")
list(JOIN headers "\n" includes)
# Written every time, so that the list is newer than the folder it was made from.
file(WRITE ${OUTPUT} "${includes}\n")
