# The run log a folder.
mkdir KEPSRV.LOG
