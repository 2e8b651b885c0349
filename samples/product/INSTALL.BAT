@echo off
echo.
echo  ACME Star Charts is installed in this directory.
echo  Files: README.TXT  LICENSE.TXT  STARS.DAT  STARS.BAT
echo         DOCS\MANUAL.TXT  MAPS\NORTH\POLARIS.MAP
echo.
echo Installation complete.>DONE.TXT
pause
