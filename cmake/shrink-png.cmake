# Turns a full-colour PNG into a palette PNG (cmake -DIN=a.png -DOUT=b.png -P).
# Flat art fits a palette of at most 256 colours with room to spare: the
# quality floor keeps outlines and soft edges, the light dither keeps gradients
# from banding. A picture the palette cannot hold at that quality is copied as
# it is, never made worse.
execute_process(COMMAND ${PNGQUANT} --quality=60-90 --floyd=0.5 --speed 3 --strip --force
                        --output ${OUT} -- ${IN}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 98 OR rc EQUAL 99)
  file(COPY_FILE ${IN} ${OUT})
elseif(NOT rc EQUAL 0)
  message(FATAL_ERROR "pngquant failed on ${IN} (${rc}): ${err}")
endif()
