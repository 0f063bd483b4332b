# A FIFO as the import file, and a list of 2,400 rows: more than a pipe holds.
mkfifo MAIL.IN
for i in $(seq 400); do cat SATEL.DAT; done > BIG.DAT && mv BIG.DAT SATEL.DAT
