# The message named by a link to the import file, which the server refuses to read.
ln -s ./MAIL.IN message.lnk
