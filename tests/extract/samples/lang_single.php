<?php
// Front page
$lang['title'] = 'Welcome';
$lang[ 'quote' ]='It\'s "here"';
$lang['path'] = 'C:\\temp\\';
$other['empty'] = '';
?>
