# The database a folder.
rm SATEL.DAT
mkdir SATEL.DAT
