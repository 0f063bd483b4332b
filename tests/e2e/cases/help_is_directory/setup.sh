# The help file a folder.
rm KEPSRV.HLP
mkdir KEPSRV.HLP
