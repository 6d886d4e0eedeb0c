# Environment of one Wine scratch area; sourced. Needs ORVEL_SCRATCH.
: "${ORVEL_SCRATCH:?ORVEL_SCRATCH must name the scratch folder}"
export WINEPREFIX=$ORVEL_SCRATCH/prefix
# The prefix's Desktop, Documents etc. are links into HOME: keep them in the scratch.
export HOME=$ORVEL_SCRATCH/home
export WINEDEBUG=${WINEDEBUG:--all}
# No menu entries in HOME; a crashing process ends instead of waiting in winedbg.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;winedbg.exe=d${ORVEL_WINEDLLOVERRIDES:+;$ORVEL_WINEDLLOVERRIDES}"
export WINEARCH=win64
