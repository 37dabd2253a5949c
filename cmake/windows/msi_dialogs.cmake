# The installer's dialogs, which wixl cannot make: the licence with Install and Cancel, a
# progress bar (and Cancel) while the files go in or out, and the end, whether it finished, was
# cancelled or failed. A removal (REMOVE="ALL": msiexec /x, or Uninstall under Apps) asks
# nothing, and its dialogs speak of removal: each text comes in two controls, one shown on
# removal and one otherwise (the ControlCondition table). They are rows of Windows Installer's
# user interface tables, imported by msibuild; an installation without a user interface
# (msiexec /qn) never shows them.
#   msi_dialogs(<msi> <work folder> <licence text file> <msibuild>)

# One table as msibuild imports it, <work>/<table>.idt: the column names, their types, the
# primary key's columns, then the rows, each a text of fields separated by "|".
function(msi_table file columns types keys)
  get_filename_component(table ${file} NAME_WE)
  string(REPLACE ";" "\t" header "${columns}\n${types}\n${table};${keys}")
  file(WRITE ${file} "${header}\n")
  foreach(row IN LISTS ARGN)
    string(REPLACE "|" "\t" row "${row}")
    file(APPEND ${file} "${row}\n")
  endforeach()
endfunction()

# Plain text as a rich text box shows it: a fixed-width font, each line a paragraph. (The text
# is never a CMake list: a ";" in it stays a ";".)
function(licence_as_rtf text_file out)
  file(READ ${text_file} text)
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "{" "\\{" text "${text}")
  string(REPLACE "}" "\\}" text "${text}")
  string(REPLACE "\n" "\\par " text "${text}")
  set(${out} "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\\f0\\fs16 ${text}}"
      PARENT_SCOPE)
endfunction()

function(msi_dialogs msi work licence msibuild)
  set(title "[ProductName] [ProductVersion]")
  licence_as_rtf(${licence} rtf)
  msi_table(${work}/TextStyle.idt "TextStyle;FaceName;Size;Color;StyleBits" "s72;s32;i2;I4;I2"
            "TextStyle" "DefaultFont|Tahoma|8||")
  # Visible and modal (3) or visible only (1), the modeless progress box.
  msi_table(${work}/Dialog.idt
            "Dialog;HCentering;VCentering;Width;Height;Attributes;Title;Control_First;\
Control_Default;Control_Cancel"
            "s72;i2;i2;i2;i2;I4;L128;s50;S50;S50" "Dialog"
            "LicenceDialog|50|50|370|270|3|${title}|Install|Install|Cancel"
            "ProgressDialog|50|50|370|120|1|${title}|Cancel|Cancel|Cancel"
            "ExitDialog|50|50|370|120|3|${title}|Close|Close|Close"
            "UserExitDialog|50|50|370|120|3|${title}|Close|Close|Close"
            "FatalErrorDialog|50|50|370|120|3|${title}|Close|Close|Close")
  # Attributes: visible 1, enabled 2, sunken 4.
  set(close "PushButton|290|90|66|17|3||Close||")
  set(licence_text "The licence of [ProductName]. Install puts the programs into [INSTALLDIR] \
and adds that folder to the PATH.")
  # <dialog>|<control>|<Y>|<height>|<text when installing>|<text when removing>
  set(texts
      "ProgressDialog|Text|15|20|[ProductName] [ProductVersion] is being installed.|\
[ProductName] [ProductVersion] is being removed."
      "ExitDialog|Text|15|60|[ProductName] [ProductVersion] is installed. A console opened from \
now on finds its programs on the PATH.|[ProductName] [ProductVersion] is removed: its programs, \
its PATH entry and its Start-menu entry are gone."
      "UserExitDialog|Text|15|60|[ProductName] was not installed: the installation was cancelled.\
|[ProductName] was not removed: the removal was cancelled, and it stays installed as it was."
      "FatalErrorDialog|Text|15|60|[ProductName] was not installed: the installation failed and \
left the system as it was.|[ProductName] was not removed: the removal failed, and it stays \
installed as it was.")
  set(text_rows)
  set(condition_rows)
  foreach(entry IN LISTS texts)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 dialog)
    list(GET entry 1 control)
    list(GET entry 2 y)
    list(GET entry 3 height)
    list(GET entry 4 installing)
    list(GET entry 5 removing)
    # The removal's text enabled but hidden (2) until its condition shows it.
    list(APPEND text_rows "${dialog}|${control}|Text|20|${y}|330|${height}|3||${installing}||"
         "${dialog}|${control}Removal|Text|20|${y}|330|${height}|2||${removing}||")
    list(APPEND condition_rows "${dialog}|${control}|Hide|REMOVE=\"ALL\""
         "${dialog}|${control}Removal|Show|REMOVE=\"ALL\"")
  endforeach()
  msi_table(${work}/Control.idt
            "Dialog_;Control;Type;X;Y;Width;Height;Attributes;Property;Text;Control_Next;Help"
            "s72;s50;s20;i2;i2;i2;i2;I4;S72;L0;S50;L50" "Dialog_;Control"
            "LicenceDialog|Text|Text|20|10|330|36|3||${licence_text}||"
            "LicenceDialog|Install|PushButton|218|238|66|17|3||&Install|Cancel|"
            "LicenceDialog|Cancel|PushButton|290|238|66|17|3||Cancel|Licence|"
            "ProgressDialog|Bar|ProgressBar|20|45|330|12|1||Progress||"
            "ProgressDialog|Cancel|PushButton|290|90|66|17|3||Cancel||"
            "ExitDialog|Close|${close}"
            "UserExitDialog|Close|${close}"
            "FatalErrorDialog|Close|${close}"
            ${text_rows})
  msi_table(${work}/ControlCondition.idt "Dialog_;Control_;Action;Condition"
            "s72;s50;s50;s255" "Dialog_;Control_;Action;Condition" ${condition_rows})
  file(APPEND ${work}/Control.idt
       "LicenceDialog\tLicence\tScrollableText\t20\t50\t330\t175\t7\t\t${rtf}\tInstall\t\n")
  msi_table(${work}/ControlEvent.idt "Dialog_;Control_;Event;Argument;Condition;Ordering"
            "s72;s50;s50;s255;S255;I2" "Dialog_;Control_;Event;Argument;Condition"
            "LicenceDialog|Install|EndDialog|Return|1|1"
            "LicenceDialog|Cancel|EndDialog|Exit|1|1"
            "ProgressDialog|Cancel|EndDialog|Exit|1|1"
            "ExitDialog|Close|EndDialog|Return|1|1"
            "UserExitDialog|Close|EndDialog|Exit|1|1"
            "FatalErrorDialog|Close|EndDialog|Exit|1|1")
  msi_table(${work}/EventMapping.idt "Dialog_;Control_;Event;Attribute" "s72;s50;s50;s50"
            "Dialog_;Control_;Event" "ProgressDialog|Bar|SetProgress|Progress")
  # The licence only when the product is not installed yet (not on removal or repair), between
  # the costing and the installation itself; the end dialogs at Windows Installer's -1, -2, -3.
  set(insert "INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES")
  set(property "INSERT INTO `Property` (`Property`, `Value`) VALUES")
  execute_process(COMMAND ${msibuild} ${msi}
                          -i ${work}/TextStyle.idt -i ${work}/Dialog.idt -i ${work}/Control.idt
                          -i ${work}/ControlEvent.idt -i ${work}/EventMapping.idt
                          -i ${work}/ControlCondition.idt
                          -q "${property} ('DefaultUIFont', 'DefaultFont')"
                          -q "${insert} ('LicenceDialog', 'NOT Installed', 1230)"
                          -q "${insert} ('ProgressDialog', '', 1280)"
                          -q "${insert} ('ExitDialog', '', -1)"
                          -q "${insert} ('UserExitDialog', '', -2)"
                          -q "${insert} ('FatalErrorDialog', '', -3)"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "msibuild failed on the dialogs (${status})")
  endif()
endfunction()
