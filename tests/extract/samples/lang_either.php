<?php
$lang['title'] = 'Welcome';
$lang["quote"] = "Don't \"stop\"\n";
$lang['mixed'] = "It's";
$lang['esc'] = 'It\'s';
$lang['bad'] = "not closed';
?>
